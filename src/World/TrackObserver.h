#pragma once

class Track;

// Someone who keeps data derived from a track (uploaded geometry, a bolt riding
// on it) and must drop it when the track changes shape or goes away. Observers
// enter themselves in TrackObservers and leave it before they are destroyed.
class TrackObserver
{
public:
    virtual ~TrackObserver() = default;

    // The track's frames were rebuilt (a connector was re-shaped).
    virtual void trackReshaped(Track* /*track*/) {}

    // The track is being destroyed; the pointer must not be used afterwards.
    virtual void trackDestroyed(Track* /*track*/) {}
};
