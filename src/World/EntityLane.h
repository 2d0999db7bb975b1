#pragma once

#include "World/Entity.h"

#include <cstdint>

class Lane;

// An entity that belongs to a lane: it knows its lane and its position along
// it (delta, 0 at the lane's start, 1 at its end) and can move along the lane
// chain with a speed, an acceleration and a speed cap.
class EntityLane : public Entity
{
public:
    // Placed at the given frame on the lane at delta; not moving (speed 0,
    // acceleration 1, no cap, timer 0, no hits left).
    EntityLane(EntityType* type, const glm::mat4& positionMatrix, Lane* lane, float delta);
    ~EntityLane() override = default;

    // Moves the entity along its lanes by one step.
    void update(float seconds) override;

    Lane* mLane;
    float mDelta;
    float mSpeed = 0.0f;
    float mAcceleration = 1.0f;
    float mMaxSpeed = 0.0f;
    float mTimer = 0.0f;
    std::int32_t mHitsLeft = 0;
};
