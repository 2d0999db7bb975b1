#include "World/ControlEntity.h"

#include "World/EntityLane.h"
#include "World/Lane.h"

namespace {

// The most successor lanes one step may pass. Real lanes are many units long,
// so a step crosses one or two; a chain of very short lanes that cycles could
// otherwise keep a step walking for ever.
constexpr int kMaxLaneHops = 1000;

} // namespace

void ControlEntity::update(float seconds, EntityLane* e)
{
    if (!e || !e->mLane)
        return;
    if (e->mTimer > 0.0f && e->mTimer > seconds)
        e->mTimer -= seconds;

    e->mSpeed += seconds * e->mAcceleration;
    if (e->mMaxSpeed > 0.0f && e->mSpeed > e->mMaxSpeed)
        e->mSpeed = e->mMaxSpeed;

    e->mDelta += seconds * e->mSpeed * e->mLane->getInvLength();
    for (int hops = 0; e->mDelta > 1.0f; ++hops) {
        Lane* next = e->mLane->getSuccessor();
        if (!next || hops == kMaxLaneHops) {
            // The end of the chain, or as far as one step may go: the entity
            // rests at the end of the lane it has reached.
            e->mDelta = 1.0f;
            break;
        }
        e->mLane = next;
        e->mDelta -= 1.0f;
    }
    e->setPositionMatrix(e->mLane->sampleAt(e->mDelta));
}
