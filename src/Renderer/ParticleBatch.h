#pragma once

#include "Renderer/ParticleRecord.h"

#include <glm/glm.hpp>

#include <vector>

// The particles emitted into one system since its last simulation step, built
// on the processor. Random numbers come from the drawing's own stream
// (RenderRandom), never from the game's; every particle takes the next value
// of the shared running seed, which wraps from 2147483646 to 0 (the seed is an
// int attribute on the card).
//
// A count of 0 or below emits nothing.
class ParticleBatch
{
public:
    static constexpr int kSeedModulus = 2147483647;

    explicit ParticleBatch(int& runningSeed) : mSeed(&runningSeed) {}

    // Along the segment from-to, flying in random directions.
    void line(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w, float lifeMin,
              float lifeRange, const glm::vec3& baseVelocity);
    // At one point, flying in random directions.
    void explosion(int count, const glm::vec3& position, float speed, float w, float lifeMin, float lifeRange,
                   const glm::vec3& baseVelocity);
    // At one point, flying in the plane across the axis.
    void explosionDisk(int count, const glm::vec3& position, const glm::vec3& axis, float speed, float w,
                       float lifeMin, float lifeRange, const glm::vec3& baseVelocity);
    // Spread around the circle of that radius in the x-z plane, one velocity.
    void disk(int count, const glm::vec3& position, const glm::vec3& velocity, float radius, float w, float lifeMin,
              float lifeRange);
    // At one point with one velocity.
    void point(int count, const glm::vec3& position, const glm::vec3& velocity, float w, float lifeMin,
               float lifeRange);

    const std::vector<ParticleRecord>& records() const { return mRecords; }
    int size() const { return static_cast<int>(mRecords.size()); }
    void clear() { mRecords.clear(); }

    // One draw of the drawing's stream scaled to [0, 1).
    static float random();
    // A random direction of length 1 (rejection inside the unit ball).
    static glm::vec3 randomDirection();

private:
    void add(const glm::vec3& position, const glm::vec3& velocity, float w, float lifeMin, float lifeRange);

    int* mSeed;
    std::vector<ParticleRecord> mRecords;
};
