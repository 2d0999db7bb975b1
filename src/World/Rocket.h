#pragma once

#include "World/EntityLane.h"

#include <glm/glm.hpp>

#include <memory>

class ParticleEmitter;
class SampleInstance;

// The missile the ship fires: a lane entity that races along the lane chain,
// faster and faster, leaving a particle trail and humming with a looping
// engine sound for as long as it exists.
class Rocket : public EntityLane
{
public:
    // The colour code of the rocket type; rockets of it may pass through ten objects.
    static constexpr int kRocketColorCode = 8;
    // Trail particles per second of flight.
    static constexpr float kParticlesPerSecond = 313.0f;

    // particles may be null (no trail). The engine loop "RocketLoop.wav" from
    // "Audio/" starts at once; without the sample the rocket flies silently.
    Rocket(const glm::mat4& frame, Lane* lane, float delta, EntityType* type, ParticleEmitter* particles);
    ~Rocket() override;

    void update(float seconds) override;

    const glm::vec3& getTrailEnd() const { return mTrailEnd; }
    const std::shared_ptr<SampleInstance>& getSound() const { return mSound; }

    ParticleEmitter* mParticleSystem;
    std::shared_ptr<SampleInstance> mSound;
    glm::vec3 mTrailEnd;
};
