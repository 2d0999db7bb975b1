/*
 * Builds a lane entity on Entity and hands each update step to ControlEntity.
 */
#include "World/EntityLane.h"

#include "World/ControlEntity.h"

EntityLane::EntityLane(EntityType* type, const glm::mat4& positionMatrix, Lane* lane, float delta)
    : Entity(type, positionMatrix), mLane(lane), mDelta(delta)
{
}

void EntityLane::update(float seconds)
{
    ControlEntity::update(seconds, this);
}
