#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

class Entity;
class Track;

// One of the parallel strips of a track, at a fixed sideways offset from the
// track's centre line (lanes are 2 units apart), with a colour index, its left and
// right neighbours on the track, and the lanes it continues and that continue it
// on neighbouring tracks. It also lists the entities placed on it together with
// the polyline sample at which each was placed (it does not own them).
//
// A lane that is destroyed takes itself out of the successor and predecessor
// links of every lane that still names it.
class Lane
{
public:
    using Placement = std::pair<Entity*, int>;

    Lane(Track* track, float offset, unsigned int color);
    ~Lane();

    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    // The lane's frame at delta: the track's frame moved by the offset along its side column.
    glm::mat4 sampleAt(float delta) const;

    void registerEntity(Entity* entity, int sample);
    // Removes every placement of the entity, keeping the order of the others.
    void unregisterEntity(Entity* entity);
    // Gives this lane's colour to the successor, its successor and so on, to the
    // end of the chain (or until the chain comes back to a lane it has passed).
    void overrideSuccessorColors();

    // Makes to the successor of from and from the predecessor of to.
    static void link(Lane* from, Lane* to);

    Track* getTrack() const { return mTrack; }
    const std::vector<Placement>& getEntities() const { return mEntities; }
    float getOffset() const { return mOffset; }
    void setOffset(float offset) { mOffset = offset; }
    float getLength() const { return mLength; }
    // 1 / length; 0 for a lane of no length (shorter than 1e-4), so that nothing
    // moves along it.
    float getInvLength() const { return mInvLength; }
    std::uint8_t getColor() const { return mColor; }
    void setColor(unsigned int color) { mColor = static_cast<std::uint8_t>(color); }
    Lane* getSuccessor() const { return mSuccessor; }
    Lane* getPredecessor() const { return mPredecessor; }
    Lane* getRight() const { return mRight; }
    Lane* getLeft() const { return mLeft; }
    void setRight(Lane* lane) { mRight = lane; }
    void setLeft(Lane* lane) { mLeft = lane; }

private:
    void addLinkedLane(Lane* lane);

    Track* mTrack;
    std::vector<Placement> mEntities;
    float mOffset;
    float mLength = 0.0f;
    float mInvLength = 0.0f;
    std::uint8_t mColor;
    Lane* mSuccessor = nullptr;
    Lane* mRight = nullptr;
    Lane* mPredecessor = nullptr;
    Lane* mLeft = nullptr;

    // Every lane that this one was ever linked with as successor or predecessor
    // (both ways), so that either can clear the other's link when it goes away.
    std::vector<Lane*> mLinkedLanes;
};
