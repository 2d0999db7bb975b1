/*
 * Builds lanes as offset copies of a track's polyline and keeps the links between them. The
 * constructor measures the offset path. link joins two lanes both ways and records each in the
 * other's mLinkedLanes. The destructor walks that list to clear any successor or predecessor
 * pointer that still names the dying lane.
 */
#include "World/Lane.h"

#include "Kit/Utils/Log.h"
#include "World/Track.h"

#include <algorithm>
#include <unordered_set>

Lane::Lane(Track* track, float offset, unsigned int color)
    : mTrack(track), mOffset(offset), mColor(static_cast<std::uint8_t>(color))
{
    if (mTrack) {
        const std::vector<glm::mat4>& frames = mTrack->getPolyline();
        // The length is the polyline through each frame's position moved mOffset along its side
        // column; on a straight track it equals the centre line's length, while on a bend it
        // differs.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const glm::vec3 q0 = glm::vec3(frames[i - 1][3]) + mOffset * glm::vec3(frames[i - 1][0]);
            const glm::vec3 q1 = glm::vec3(frames[i][3]) + mOffset * glm::vec3(frames[i][0]);
            mLength += glm::distance(q1, q0);
        }
    }
    // A lane shorter than this counts as none: its inverse length would carry
    // a mover across it (and round a cycle of such lanes) in steps too large to count.
    constexpr float kShortestLane = 1e-4f;
    if (mLength >= kShortestLane) {
        mInvLength = 1.0f / mLength;
    } else {
        mInvLength = 0.0f;
        Kit::Utils::warning() << "Lane::Lane: the lane has no length, nothing will move along it." << std::endl;
    }
}

Lane::~Lane()
{
    // A lane linked to itself is skipped, because erasing from its own mLinkedLanes would change
    // the vector this loop is walking.
    for (Lane* other : mLinkedLanes) {
        if (other == this)
            continue;
        if (other->mSuccessor == this)
            other->mSuccessor = nullptr;
        if (other->mPredecessor == this)
            other->mPredecessor = nullptr;
        std::erase(other->mLinkedLanes, this);
    }
}

void Lane::addLinkedLane(Lane* lane)
{
    if (std::find(mLinkedLanes.begin(), mLinkedLanes.end(), lane) == mLinkedLanes.end())
        mLinkedLanes.push_back(lane);
}

void Lane::link(Lane* from, Lane* to)
{
    // A null end leaves both lanes untouched.
    if (!from || !to)
        return;
    from->mSuccessor = to;
    to->mPredecessor = from;
    from->addLinkedLane(to);
    to->addLinkedLane(from);
}

glm::mat4 Lane::sampleAt(float delta) const
{
    if (!mTrack)
        return glm::mat4(1.0f);
    glm::mat4 frame = mTrack->sampleAt(delta);
    frame[3] += mOffset * frame[0];
    return frame;
}

void Lane::registerEntity(Entity* entity, int sample)
{
    if (entity)
        mEntities.emplace_back(entity, sample);
}

void Lane::unregisterEntity(Entity* entity)
{
    std::erase_if(mEntities, [entity](const Placement& p) { return p.first == entity; });
}

void Lane::overrideSuccessorColors()
{
    // Seeding the set with this lane stops a chain that cycles back here, so each lane is
    // recoloured at most once.
    std::unordered_set<const Lane*> passed{this};
    for (Lane* lane = mSuccessor; lane && passed.insert(lane).second; lane = lane->mSuccessor)
        lane->mColor = mColor;
}
