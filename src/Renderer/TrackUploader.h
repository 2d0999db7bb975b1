#pragma once

#include "Kit/Base/Singleton.h"
#include "World/TrackObserver.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>

class Track;
class TrackObservers;

namespace Kit::OpenGL {
class Texture;
}

// Turns a track's frames into the float texture from which the lane vertex
// shader bends the shared lane strip along the track: 3 x n texels of RGBA32F,
// row i holding frame i as (position, 1), (up, 0), (side, 0); linear filters,
// clamped at the edges. A track is uploaded on the first draw of one of its
// lanes and keeps its texture exactly as long as it lives: the uploader
// watches the tracks and drops the entry of a track that is destroyed (a later
// track at the same address is uploaded afresh) or re-shaped (its next draw
// uploads the new frames). A track of fewer than two frames gets no texture
// (logged once per track); its lanes are not drawn.
class TrackUploader : public Kit::Base::Singleton<TrackUploader>, public TrackObserver
{
public:
    struct UploadedTrack {
        Track* mTrack = nullptr;
        std::shared_ptr<Kit::OpenGL::Texture> mTexture;
        // A ball around everything its lanes and decals cover, for culling.
        glm::vec3 mCentre{0.0f};
        float mRadius = 0.0f;
    };

    ~TrackUploader() override;

    // Makes the track's texture and stores it, replacing an earlier one.
    // Null tracks and tracks of fewer than two frames store nothing.
    void upload(Track* track);

    // The track's texture, uploading the track when it has none yet; null when
    // it cannot have one.
    std::shared_ptr<Kit::OpenGL::Texture> textureFor(Track* track);
    // The track's entry, uploading the track when it has none yet; null when
    // it cannot have one.
    const UploadedTrack* entryFor(Track* track);

    // The frames a track really holds: its resolution, but never more than
    // its polyline has (a track whose control values were refused has none).
    static unsigned int frameCount(const Track* track);

    // The entry of the track, or null.
    const UploadedTrack* find(const Track* track) const;
    void erase(const Track* track);
    std::size_t size() const { return mUploadedTracks.size(); }
    // Lets go of every texture (while the OpenGL context is still current).
    void clear() { mUploadedTracks.clear(); }

    void trackReshaped(Track* track) override { erase(track); }
    void trackDestroyed(Track* track) override { erase(track); }

    std::map<const Track*, UploadedTrack> mUploadedTracks;

private:
    friend class Kit::Base::Singleton<TrackUploader>;
    TrackUploader();

    // Held so that the list outlives the uploader at the end of the program.
    std::shared_ptr<TrackObservers> mObservers;
    std::map<const Track*, bool> mRefused;
};
