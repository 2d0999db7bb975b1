// Particle emission on the processor: where each emitter puts its particles,
// their velocities, lifetimes and the running seed.
#include "Renderer/ParticleBatch.h"
#include "Renderer/RenderRandom.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

glm::vec3 position(const ParticleRecord& r) { return {r.position[0], r.position[1], r.position[2]}; }
glm::vec3 velocity(const ParticleRecord& r) { return {r.velocity[0], r.velocity[1], r.velocity[2]}; }

TEST(ParticleBatch, EveryEmitterWritesTheRecordLayoutTheShadersRead)
{
    // Fixing the random source makes the drawn directions and lifetimes repeat from run to run;
    // the checks below hold for any draw anyway.
    RenderRandom::seed(7);
    int seed = 1;
    // The batch advances this int as it emits, so the caller sees the next free seed afterwards.
    ParticleBatch batch(seed);
    const glm::vec3 base(0.0f, 0.0f, -3.0f);
    // Arguments after the count: the shape, speed 2, a value of 0.5 that lands in position[3], a
    // minimum life of 1 and a life range of 0.5, so each lifetime falls in [1, 1.5).
    batch.line(20, glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), 2.0f, 0.5f, 1.0f, 0.5f, base);
    batch.explosion(20, glm::vec3(1.0f, 2.0f, 3.0f), 2.0f, 0.5f, 1.0f, 0.5f, base);
    batch.explosionDisk(20, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 2.0f, 0.5f, 1.0f, 0.5f, base);
    batch.point(20, glm::vec3(4.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, 1.0f, 0.5f);
    ASSERT_EQ(batch.size(), 80);
    for (int i = 0; i < batch.size(); ++i) {
        const ParticleRecord& r = batch.records()[std::size_t(i)];
        SCOPED_TRACE(i);
        // Seeds run on across all four emitters: record i gets 1 + i, numbered 1 to 80.
        EXPECT_EQ(r.seed, i + 1);
        EXPECT_FLOAT_EQ(r.position[3], 0.5f);
        EXPECT_FLOAT_EQ(r.velocity[3], r.lifetime);
        EXPECT_GE(r.lifetime, 1.0f);
        EXPECT_LT(r.lifetime, 1.5f);
        if (i < 20) {
            // Only the random part of the velocity has the speed's length; the base velocity is
            // added on top.
            EXPECT_NEAR(glm::length(velocity(r) - base), 2.0f, 1e-4f);
            EXPECT_GE(r.position[0], 0.0f);
            EXPECT_LE(r.position[0], 10.0f);
            EXPECT_EQ(r.position[1], 0.0f);
        } else if (i < 40) {
            EXPECT_EQ(position(r), glm::vec3(1.0f, 2.0f, 3.0f));
            EXPECT_NEAR(glm::length(velocity(r) - base), 2.0f, 1e-4f);
        } else if (i < 60) {
            // Across the axis: no part along it, at most speed long.
            EXPECT_NEAR(velocity(r).y - base.y, 0.0f, 1e-5f);
            // The disk's random part may be shorter than the speed, so only an upper bound holds.
            EXPECT_LE(glm::length(velocity(r) - base), 2.0f + 1e-4f);
        } else {
            EXPECT_EQ(position(r), glm::vec3(4.0f));
            EXPECT_EQ(velocity(r), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    // 80 records advance the seed from 1 to 81.
    EXPECT_EQ(seed, 81);
}

TEST(ParticleBatch, DegenerateArgumentsGiveTheirObviousParticles)
{
    int seed = 1;
    ParticleBatch batch(seed);
    const glm::vec3 at(2.0f, -1.0f, 5.0f);
    const glm::vec3 base(0.5f, 0.5f, 0.5f);
    batch.line(10, at, at, 3.0f, 1.0f, 0.7f, 0.0f, base);
    for (const ParticleRecord& r : batch.records()) {
        EXPECT_EQ(position(r), at);
        // A line from a point to itself puts every particle at that point.
        EXPECT_FLOAT_EQ(r.lifetime, 0.7f); // no life range: every particle lives lifeMin
    }
    batch.clear();
    batch.explosionDisk(10, at, glm::vec3(0.0f), 3.0f, 1.0f, 0.7f, 0.2f, base);
    for (const ParticleRecord& r : batch.records())
        EXPECT_EQ(velocity(r), base); // an axis of length 0 leaves only the base velocity
    batch.clear();
    batch.explosion(0, at, 1.0f, 1.0f, 1.0f, 0.0f, base);
    // Zero and negative counts add no records and take no seeds.
    batch.point(-3, at, base, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(batch.size(), 0);
    // Only the two emissions of 10 advanced the seed: 1 + 10 + 10 = 21.
    EXPECT_EQ(seed, 21);
}

TEST(ParticleBatch, DiskSpreadsItsParticlesAroundTheCircle)
{
    RenderRandom::seed(11);
    int seed = 1;
    ParticleBatch batch(seed);
    const glm::vec3 centre(1.0f, 2.0f, 3.0f);
    batch.disk(400, centre, glm::vec3(0.0f, 1.0f, 0.0f), 2.0f, 0.3f, 1.0f, 0.0f);
    int quadrants[4] = {0, 0, 0, 0};
    std::set<int> degrees;
    for (const ParticleRecord& r : batch.records()) {
        const glm::vec3 offset = position(r) - centre;
        EXPECT_NEAR(glm::length(offset), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        // Index 0 to 3 from the signs of x and z, e.g. offset (-1, 0, -1) gives 1 + 2 = 3.
        ++quadrants[(offset.x >= 0.0f ? 0 : 1) + (offset.z >= 0.0f ? 0 : 2)];
        degrees.insert(int(std::floor(glm::degrees(std::atan2(offset.z, offset.x)))));
        EXPECT_EQ(velocity(r), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    for (int q : quadrants)
        EXPECT_GT(q, 60) << "the disk's particles bunch up";
    // More than 200 distinct whole degrees out of 360 rules out a few fixed angles.
    EXPECT_GT(degrees.size(), 200u);
}

TEST(ParticleBatch, TheRunningSeedWrapsWithinAnIntAndIsSharedByBatches)
{
    int seed = INT_MAX - 2; // 2147483645
    ParticleBatch first(seed);
    // Both batches draw from the same int, so the second starts where the first stopped.
    ParticleBatch second(seed);
    first.point(2, glm::vec3(0.0f), glm::vec3(0.0f), 1.0f, 1.0f, 0.0f);
    second.point(3, glm::vec3(0.0f), glm::vec3(0.0f), 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(first.records()[0].seed, INT_MAX - 2);
    EXPECT_EQ(first.records()[1].seed, INT_MAX - 1);
    // After INT_MAX - 1 the seed wraps to 0, and INT_MAX itself is never handed out.
    EXPECT_EQ(second.records()[0].seed, 0);
    EXPECT_EQ(second.records()[1].seed, 1);
    EXPECT_EQ(second.records()[2].seed, 2);
    EXPECT_EQ(seed, 3);
}

} // namespace
