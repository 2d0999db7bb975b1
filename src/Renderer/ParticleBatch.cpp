/*
 * Fills a list of particle records on the processor for one system. Each value comes from the
 * drawing's random stream, and each record is stamped with the next value of a running seed that
 * is shared through a pointer. Every emit shape loops `count` times and hands a position and
 * velocity to add, which picks the life and appends the record. A count of 0 or below never enters
 * the loop.
 */
#include "Renderer/ParticleBatch.h"
#include "Renderer/RenderRandom.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

float ParticleBatch::random()
{
    // The quotient is formed in double and only then narrowed to float.
    return static_cast<float>(static_cast<double>(RenderRandom::next()) / 2147483648.0);
}

glm::vec3 ParticleBatch::randomDirection()
{
    // Draws points in the cube from -1 to 1 until one falls inside the unit ball, then scales it
    // to length 1. A triple such as (0.9, 0.9, 0.9), of length about 1.56, is drawn again, so
    // directions are not bunched toward the cube's corners.
    for (;;) {
        const float c1 = 2.0f * random() - 1.0f;
        const float c2 = 2.0f * random() - 1.0f;
        const float c3 = 2.0f * random() - 1.0f;
        const float length = std::sqrt(c1 * c1 + c2 * c2 + c3 * c3);
        // A triple at the very centre has no direction; draw again.
        if (length <= 1.0f && length > 1e-6f)
            return glm::vec3(c3, c2, c1) / length;
    }
}

void ParticleBatch::add(const glm::vec3& position, const glm::vec3& velocity, float w, float lifeMin,
                        float lifeRange)
{
    // lifeMin 2 with lifeRange 1 gives a life in [2, 3). The same value goes into velocity.w as
    // the life left and into lifetime as the whole span.
    const float life = lifeMin + random() * lifeRange;
    ParticleRecord record{{position.x, position.y, position.z, w}, {velocity.x, velocity.y, velocity.z, life}, life,
                          *mSeed};
    // The next seed, kept within an int: counts on from the modulus down to 0.
    *mSeed = static_cast<int>((static_cast<long long>(*mSeed) + 1) % kSeedModulus);
    mRecords.push_back(record);
}

void ParticleBatch::line(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w,
                         float lifeMin, float lifeRange, const glm::vec3& baseVelocity)
{
    for (int i = 0; i < count; ++i) {
        // One t per particle places it uniformly along the segment: t = 0.25 puts it a quarter of
        // the way from `from` to `to`.
        const float t = random();
        const glm::vec3 position = from + (to - from) * t;
        add(position, randomDirection() * speed + baseVelocity, w, lifeMin, lifeRange);
    }
}

void ParticleBatch::explosion(int count, const glm::vec3& position, float speed, float w, float lifeMin,
                              float lifeRange, const glm::vec3& baseVelocity)
{
    for (int i = 0; i < count; ++i)
        add(position, randomDirection() * speed + baseVelocity, w, lifeMin, lifeRange);
}

void ParticleBatch::explosionDisk(int count, const glm::vec3& position, const glm::vec3& axis, float speed,
                                  float w, float lifeMin, float lifeRange, const glm::vec3& baseVelocity)
{
    // The cross product keeps each velocity in the plane across the axis. Its length also depends
    // on the angle to the axis and on the axis's length.
    for (int i = 0; i < count; ++i)
        add(position, glm::cross(randomDirection() * speed, axis) + baseVelocity, w, lifeMin, lifeRange);
}

void ParticleBatch::disk(int count, const glm::vec3& position, const glm::vec3& velocity, float radius, float w,
                         float lifeMin, float lifeRange)
{
    for (int i = 0; i < count; ++i) {
        // theta covers a full turn, so particles land on the circle's rim and never inside it.
        const float theta = glm::two_pi<float>() * random();
        add(position + radius * glm::vec3(std::cos(theta), 0.0f, std::sin(theta)), velocity, w, lifeMin, lifeRange);
    }
}

void ParticleBatch::point(int count, const glm::vec3& position, const glm::vec3& velocity, float w, float lifeMin,
                          float lifeRange)
{
    for (int i = 0; i < count; ++i)
        add(position, velocity, w, lifeMin, lifeRange);
}
