#pragma once

#include "World/LightningNode.h"
#include "World/TrackObserver.h"

#include <glm/glm.hpp>

#include <vector>

class Track;

// A flickering electric bolt: a jagged polyline between two ends, rebuilt at random
// (with the platform's rand) every frame. Either it joins two fixed points and lives
// for a given time, or each end rides along a track at 110 units per second and the
// bolt dies when an end runs off its track. A bolt whose track is destroyed dies at
// once and lets go of the track. The owner deletes bolts that report themselves dead.
class Lightning : private TrackObserver
{
public:
    // Ends travel along the tracks at this speed, in world units per second.
    static constexpr float TrackSpeed = 110.0f;

    // A bolt between two fixed points; a lifetime of 0 or less never ends by time.
    Lightning(const glm::vec3& from, const glm::vec3& to, float lifetime);
    // A bolt between two tracks; each anchor holds the end's offset along the track
    // frame's side, up and minus-forward axes (x, y, z) and its starting delta (w).
    Lightning(Track* trackA, const glm::vec4& anchorA, Track* trackB, const glm::vec4& anchorB);
    ~Lightning() override;

    Lightning(const Lightning&) = delete;
    Lightning& operator=(const Lightning&) = delete;

    // Ages the bolt, then marks it dead or rebuilds it.
    void update(float seconds);
    // Rebuilds the nodes from one end to the other.
    void recompute();
    // Splits the segment a-b at a jittered midpoint, recursively, appending the
    // midpoints in order.
    void addNode(const LightningNode& a, const LightningNode& b, const glm::vec3& normal, int depth);

    bool isDead() const { return mDead; }
    const std::vector<LightningNode>& getNodes() const { return mNodes; }
    float getAge() const { return mAge; }
    float getLifetime() const { return mLifetime; }
    float getMinSegmentLength() const { return mMinSegmentLength; }
    Track* getTrackA() const { return mTrackA; }
    Track* getTrackB() const { return mTrackB; }

    bool mDead = false;
    float mLifetime = -1.0f;
    glm::vec3 mStart{0.0f};
    glm::vec3 mEnd{0.0f};
    Track* mTrackA = nullptr;
    Track* mTrackB = nullptr;
    glm::vec4 mAnchorA{0.0f};
    glm::vec4 mAnchorB{0.0f};
    float mMinSegmentLength = 0.5f;
    std::vector<LightningNode> mNodes;
    float mAge = 0.0f;

private:
    void trackDestroyed(Track* track) override;
    void die();
};
