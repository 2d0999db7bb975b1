/*
 * Builds and caches each track's frame texture and bounding ball. entryFor and textureFor look in
 * the cache and call upload on a miss, unless the track is marked refused. upload packs the
 * frames, creates the texture and computes the ball. erase, which the observer callbacks call,
 * drops both the cache entry and the refusal, so the next lookup uploads again.
 */
#include "Renderer/TrackUploader.h"

#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "Kit/Utils/Log.h"
#include "World/Lane.h"
#include "World/Track.h"
#include "World/TrackObservers.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Kit::OpenGL;

namespace {
// How far a lane reaches beyond its middle line: half its width, and decals
// lifted above it, with room to spare.
constexpr float kLaneReach = 2.0f;
} // namespace

// Registering with the shared observer list and the release hook here lets track changes and
// resource release reach this singleton.
TrackUploader::TrackUploader() : mObservers(TrackObservers::the())
{
    mObservers->add(this);
    Kit::Resource::ReleaseRegistry::add("TrackUploader", [] { TrackUploader::the()->clear(); });
}

TrackUploader::~TrackUploader()
{
    mObservers->remove(this);
}

void TrackUploader::upload(Track* track)
{
    if (!track)
        return;
    const unsigned int n = frameCount(track);
    if (n < 2) {
        mUploadedTracks.erase(track);
        // operator[] inserts false on this first read, so the warning is logged only until the
        // track is marked refused.
        if (!mRefused[track])
            Kit::Utils::warning() << "TrackUploader: a track of " << n
                                  << " frames has no shape to draw; its lanes are skipped" << std::endl;
        mRefused[track] = true;
        return;
    }
    // A track that now has enough frames is no longer refused.
    mRefused.erase(track);

    // Uses 12 floats per frame, three RGBA texels; for example n = 100 gives 1200 floats for a
    // texture 3 wide and 100 high.
    std::vector<float> image(std::size_t(n) * 12u);
    for (unsigned int i = 0; i < n; ++i) {
        const glm::mat4 frame = track->getSample(static_cast<int>(i));
        float* row = &image[std::size_t(i) * 12u];
        // glm matrices are column-major: column 3 is the translation, stored with w 1, and columns
        // 1 and 0 are stored as directions with w 0.
        const glm::vec4 columns[3] = {glm::vec4(glm::vec3(frame[3]), 1.0f), glm::vec4(glm::vec3(frame[1]), 0.0f),
                                      glm::vec4(glm::vec3(frame[0]), 0.0f)};
        for (int texel = 0; texel < 3; ++texel)
            for (int c = 0; c < 4; ++c)
                row[texel * 4 + c] = columns[texel][c];
    }

    std::shared_ptr<Texture> texture = TextureControl()
                                           .size(3, static_cast<GLsizei>(n), 0)
                                           .internalFormat(GL_RGBA32F)
                                           .target(GL_TEXTURE_2D)
                                           .format(GL_RGBA)
                                           .type(GL_FLOAT)
                                           .minFilter(GL_LINEAR)
                                           .magFilter(GL_LINEAR)
                                           .wrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE)
                                           .create();
    // The buffer must match the 3 x n RGBA float size set just above.
    texture->setImageData(image.data());

    // The ball: around the frames' positions, widened by the farthest lane's
    // offset and half its width, and a margin for decals lifted above it.
    glm::vec3 low(image[0], image[1], image[2]);
    glm::vec3 high = low;
    for (unsigned int i = 1; i < n; ++i) {
        const glm::vec3 p(image[std::size_t(i) * 12u], image[std::size_t(i) * 12u + 1u], image[std::size_t(i) * 12u + 2u]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 centre = 0.5f * (low + high);
    float radius = 0.0f;
    for (unsigned int i = 0; i < n; ++i) {
        const glm::vec3 p(image[std::size_t(i) * 12u], image[std::size_t(i) * 12u + 1u], image[std::size_t(i) * 12u + 2u]);
        radius = std::max(radius, glm::distance(p, centre));
    }
    float widest = 0.0f;
    // Only the largest absolute lane offset is added; null lanes are skipped.
    for (const Lane* lane : track->getLanes())
        if (lane)
            widest = std::max(widest, std::abs(lane->getOffset()));
    // Continuing the example, a widest offset of 3 gives a stored radius of 5 + 3 + 2 = 10.
    // Assigning replaces any earlier entry.
    mUploadedTracks[track] = UploadedTrack{track, texture, centre, radius + widest + kLaneReach};
}

std::shared_ptr<Texture> TrackUploader::textureFor(Track* track)
{
    const UploadedTrack* entry = entryFor(track);
    return entry ? entry->mTexture : nullptr;
}

const TrackUploader::UploadedTrack* TrackUploader::entryFor(Track* track)
{
    if (!track)
        return nullptr;
    auto found = mUploadedTracks.find(track);
    if (found == mUploadedTracks.end()) {
        // A refused track is not retried. upload may still store nothing, hence the second lookup.
        if (mRefused.count(track))
            return nullptr;
        upload(track);
        found = mUploadedTracks.find(track);
        if (found == mUploadedTracks.end())
            return nullptr;
    }
    return &found->second;
}

unsigned int TrackUploader::frameCount(const Track* track)
{
    if (!track)
        return 0;
    const std::size_t frames = track->getPolyline().size();
    const unsigned int resolution = track->getPolylineResolution();
    // Takes the smaller of the two: 50 polyline points at resolution 64 give 50.
    return frames < resolution ? static_cast<unsigned int>(frames) : resolution;
}

const TrackUploader::UploadedTrack* TrackUploader::find(const Track* track) const
{
    // Unlike entryFor, this never uploads.
    auto found = mUploadedTracks.find(track);
    return found == mUploadedTracks.end() ? nullptr : &found->second;
}

void TrackUploader::erase(const Track* track)
{
    mUploadedTracks.erase(track);
    mRefused.erase(track);
}
