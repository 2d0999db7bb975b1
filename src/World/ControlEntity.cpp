#include "World/ControlEntity.h"

#include "World/EntityLane.h"
#include "World/Lane.h"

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
    while (e->mDelta > 1.0f) {
        Lane* next = e->mLane->getSuccessor();
        if (!next) {
            e->mDelta = 1.0f;
            break;
        }
        e->mLane = next;
        e->mDelta -= 1.0f;
    }
    e->setPositionMatrix(e->mLane->sampleAt(e->mDelta));
}
