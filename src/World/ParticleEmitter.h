#pragma once

#include <glm/glm.hpp>

// Something that spawns particles along a segment: the GPU particle system of
// the renderer implements it. World objects (rockets' trails) only emit into it
// and never own it.
class ParticleEmitter
{
public:
    virtual ~ParticleEmitter() = default;

    // Creates count particles at uniformly random points of the segment from-to,
    // with w as their fourth position component, a velocity of velocity + a random
    // unit direction x speed, and a lifetime of lifeBase + lifeRange x [0, 1).
    // A count of 0 creates nothing.
    virtual void emitLine(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w,
                          float lifeBase, float lifeRange, const glm::vec3& velocity) = 0;

    // A burst: count particles at the point, flying off in random directions
    // (a segment of length 0).
    virtual void emitExplosion(int count, const glm::vec3& position, float speed, float w, float lifeBase,
                               float lifeRange, const glm::vec3& velocity)
    {
        emitLine(count, position, position, speed, w, lifeBase, lifeRange, velocity);
    }

    // Back to the system's own particle colours (a system that takes colours
    // from its emitters overrides it).
    virtual void useDefaultColor() {}
};
