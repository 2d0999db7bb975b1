#include "Renderer/TrackUploader.h"

#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "Kit/Utils/Log.h"
#include "World/Track.h"
#include "World/TrackObservers.h"

#include <vector>

using namespace Kit::OpenGL;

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
        if (!mRefused[track])
            Kit::Utils::warning() << "TrackUploader: a track of " << n
                                  << " frames has no shape to draw; its lanes are skipped" << std::endl;
        mRefused[track] = true;
        return;
    }
    mRefused.erase(track);

    std::vector<float> image(std::size_t(n) * 12u);
    for (unsigned int i = 0; i < n; ++i) {
        const glm::mat4 frame = track->getSample(static_cast<int>(i));
        float* row = &image[std::size_t(i) * 12u];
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
    texture->setImageData(image.data());
    mUploadedTracks[track] = UploadedTrack{track, texture};
}

std::shared_ptr<Texture> TrackUploader::textureFor(Track* track)
{
    if (!track)
        return nullptr;
    auto found = mUploadedTracks.find(track);
    if (found == mUploadedTracks.end()) {
        if (mRefused.count(track))
            return nullptr;
        upload(track);
        found = mUploadedTracks.find(track);
        if (found == mUploadedTracks.end())
            return nullptr;
    }
    return found->second.mTexture;
}

unsigned int TrackUploader::frameCount(const Track* track)
{
    if (!track)
        return 0;
    const std::size_t frames = track->getPolyline().size();
    const unsigned int resolution = track->getPolylineResolution();
    return frames < resolution ? static_cast<unsigned int>(frames) : resolution;
}

const TrackUploader::UploadedTrack* TrackUploader::find(const Track* track) const
{
    auto found = mUploadedTracks.find(track);
    return found == mUploadedTracks.end() ? nullptr : &found->second;
}

void TrackUploader::erase(const Track* track)
{
    mUploadedTracks.erase(track);
    mRefused.erase(track);
}
