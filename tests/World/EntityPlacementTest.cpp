/*
 * Tests EntityPlacement::place, which turns a numeric code at a sample and lane of a track into an
 * EntityLane of the matching type and registers it with the chunk, the lane and the scene.
 * placeOne wraps place and detects success by a change in the chunk's entity count. drawsMadeBy
 * measures how many std::rand values a call consumes by replaying the stream from a fixed seed.
 * The tests cover the code-to-name mapping, the state of a placed item, blocker codes, rejection
 * of bad samples and lanes, random draws per code, reproducible layouts, and the random pose of
 * asteroids and stargates.
 */
#include "WorldObjectsFixture.h"
#include "WorldObjectsTestSupport.h"

#include "World/EntityLane.h"
#include "World/EntityPlacement.h"
#include "World/Lane.h"
#include "World/SPOctreeData.h"

#include <cstdlib>

using namespace WorldObjectsTest;

namespace {

// True only if the lane's list of (entity, sample) pairs holds this entity at exactly this sample.
bool laneHolds(const Lane* lane, const Entity* entity, int sample)
{
    for (const auto& placement : lane->getEntities())
        if (placement.first == entity && placement.second == sample)
            return true;
    return false;
}

} // namespace

class EntityPlacementTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        chunk = addChunk(0);
        track = addStraightTrack(chunk, 300);
    }

    // Returns nullptr when place added nothing to the chunk. Otherwise it returns the newest chunk
    // entity, which is also nullptr if that entity is not an EntityLane. Every call passes the
    // same 123.0f.
    EntityLane* placeOne(int sample, unsigned int lane, unsigned int code)
    {
        const std::size_t before = chunk->getAllEntities().size();
        EntityPlacement::place(track, sample, lane, 123.0f, code);
        if (chunk->getAllEntities().size() == before)
            return nullptr;
        return dynamic_cast<EntityLane*>(chunk->getAllEntities().back());
    }

    // The number of rand() draws fn makes, seen from the stream after a fixed seed.
    template <typename Fn>
    static int drawsMadeBy(Fn fn)
    {
        std::srand(4711);
        fn();
        // The value after fn's draws is found again by replaying from the same seed: if fn drew 12
        // values, that value is draw index 12. Only the first 64 positions are searched, so -1
        // means no match within them.
        const int next = std::rand();
        std::srand(4711);
        for (int n = 0; n < 64; ++n)
            if (std::rand() == next)
                return n;
        return -1;
    }

    Chunk* chunk = nullptr;
    Track* track = nullptr;
};

TEST_F(EntityPlacementTest, CodesNameTheirTypes)
{
    const struct {
        unsigned int code;
        const char* name;
    } cases[] = {{0, "Blocker"},           {1, "ItemRed"},           {6, "ItemPurple"},   {7, "ItemBlack"},
                 {8, "ItemRocket"},        {9, "ItemShield"},        {10, "Blocker"},     {11, "ItemLife"},
                 {12, "DecalSpeedDown"},   {13, "ItemComboStarter"}, {14, "ItemCoin"},    {15, "DecalSpeedUp"},
                 {16, "Blocker"},          {17, "Level"},            {18, "Wormhole"},    {19, "ItemRainbow"},
                 {20, "Blocker"},          {39, "Blocker"},          {40, "BackgroundAsteroid1"},
                 {41, "BackgroundAsteroid2"}, {42, "BackgroundAsteroid3"}, {43, "BackgroundAsteroid4"},
                 {44, "BackgroundAsteroid5"}, {45, "BackgroundAsteroid6"}, {46, "BackgroundStargate"},
                 {47, "Blocker"},          {1000, "Blocker"}};
    // Codes 0 and 10 map to Blocker, and the other codes tried here outside the named ones (16,
    // 20, 39, 47 and 1000) fall back to Blocker too.
    for (const auto& c : cases)
        EXPECT_EQ(EntityPlacement::typeNameForCode(c.code), c.name) << c.code;
}

TEST_F(EntityPlacementTest, AnItemStandsOnItsLaneAtTheSample)
{
    EntityLane* item = placeOne(0, 0, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getEntityType(), type("ItemRed"));
    Lane* lane0 = track->getLanes()[0];
    // The item sits on the polyline's sample frame, moved sideways by the lane offset along the
    // frame's first column.
    glm::mat4 expected = track->getPolyline()[0];
    expected[3] += lane0->getOffset() * expected[0];
    EXPECT_EQ(item->getPositionMatrix(), expected);
    EXPECT_EQ(item->mLane, lane0);
    // mDelta is the track's stored delta for sample 0.
    EXPECT_EQ(item->mDelta, track->getDeltas()[0]);
    // A placed item starts at rest with acceleration 1, no hits left, unit scale and no spin.
    EXPECT_EQ(item->mSpeed, 0.0f);
    EXPECT_EQ(item->mAcceleration, 1.0f);
    EXPECT_EQ(item->mHitsLeft, 0);
    EXPECT_EQ(item->getScale(), glm::vec3(1.0f));
    EXPECT_EQ(item->getRotationSpeed(), 0.0f);
    // Placement records the item in the lane's list at its sample, at the end of the scene's
    // collider list, and in an octree item that points back to it. It is not added to the moving
    // entities.
    ASSERT_EQ(lane0->getEntities().size(), 1u);
    EXPECT_TRUE(laneHolds(lane0, item, 0));
    EXPECT_EQ(scene->mColliders.back(), item);
    EXPECT_EQ(item->getSpoctreeDataitem()->mEntity, item);
    EXPECT_TRUE(scene->mMovingEntities.empty());
}

TEST_F(EntityPlacementTest, BlockerCodesAndTheUnlistedBlocker)
{
    // Each of these codes must give a Blocker recorded on lane 2 at sample 20.
    for (unsigned int code : {16u, 20u, 39u, 47u, 1000u}) {
        EntityLane* blocker = placeOne(20, 2, code);
        ASSERT_NE(blocker, nullptr) << code;
        EXPECT_EQ(blocker->getEntityType(), type("Blocker")) << code;
        EXPECT_TRUE(laneHolds(track->getLanes()[2], blocker, 20)) << code;
    }
    // Code 10 also yields a Blocker with a collider entry and an octree item, but nothing is
    // recorded on lane 3.
    EntityLane* unlisted = placeOne(30, 3, 10);
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(unlisted->getEntityType(), type("Blocker"));
    EXPECT_TRUE(track->getLanes()[3]->getEntities().empty());
    EXPECT_EQ(scene->mColliders.back(), unlisted);
    EXPECT_NE(unlisted->getSpoctreeDataitem(), nullptr);
}

TEST_F(EntityPlacementTest, OutOfRangeInputPlacesNothingAndDrawsNothing)
{
    const int resolution = static_cast<int>(track->getPolylineResolution());
    CapturedStdout out;
    // Valid samples run from 0 to resolution - 1. Both -1 and the resolution itself are rejected
    // with a printed message, and neither draws a random value or creates an entity.
    for (int sample : {-1, resolution}) {
        EXPECT_EQ(drawsMadeBy([&] { EXPECT_EQ(placeOne(sample, 0, 42), nullptr); }), 0) << sample;
        EXPECT_NE(out.text().find("sample " + std::to_string(sample) + " does not exist"), std::string::npos);
    }
    // Lane 6 is rejected in the same way; the other tests use lanes 0 to 5 of this track.
    EXPECT_EQ(drawsMadeBy([&] { EXPECT_EQ(placeOne(5, 6, 42), nullptr); }), 0);
    EXPECT_NE(out.text().find("lane 6"), std::string::npos) << out.text();
    EXPECT_TRUE(chunk->getAllEntities().empty());
}

TEST_F(EntityPlacementTest, DrawCountsPerCode)
{
    // An asteroid code consumes 12 draws and the stargate code 2, while the other codes tried draw
    // nothing. drawsForCode must report the same counts for every code below 60.
    EXPECT_EQ(drawsMadeBy([&] { placeOne(10, 1, 42); }), 12);
    EXPECT_EQ(drawsMadeBy([&] { placeOne(10, 1, 46); }), 2);
    for (unsigned int code : {0u, 1u, 10u, 19u, 39u, 47u})
        EXPECT_EQ(drawsMadeBy([&] { placeOne(10, 1, code); }), 0) << code;
    for (unsigned int code = 0; code < 60; ++code)
        EXPECT_EQ(EntityPlacement::drawsForCode(code), code >= 40 && code <= 45 ? 12 : code == 46 ? 2 : 0);
}

TEST_F(EntityPlacementTest, TheSameSeedGivesTheSameLayout)
{
    // Places 30 entities after seeding, with every third one a stargate (46) and the rest
    // asteroids 40 + i % 6. They go on samples 5, 14, ... 266 and lanes 0 to 5, and each frame is
    // recorded with its scale, spin rate and two axis components.
    auto layout = [&](unsigned int seed) {
        std::srand(seed);
        std::vector<glm::mat4> frames;
        std::vector<glm::vec4> extras;
        for (int i = 0; i < 30; ++i) {
            EntityLane* e = placeOne(5 + i * 9, i % 6, i % 3 == 0 ? 46 : 40 + i % 6);
            frames.push_back(e->getPositionMatrix());
            extras.push_back(glm::vec4(e->getScale().x, e->getRotationSpeed(), e->getRotationAxis().x,
                                       e->getRotationAxis().z));
        }
        return std::make_pair(frames, extras);
    };
    const auto first = layout(99);
    const auto again = layout(99);
    const auto other = layout(100);
    EXPECT_EQ(first, again);
    // A different seed must change at least one recorded value, so the layout depends on the
    // random stream.
    EXPECT_NE(first, other);
}

TEST_F(EntityPlacementTest, BackgroundAsteroidsLieBesideTheLane)
{
    std::srand(1);
    Lane* lane = track->getLanes()[4];
    for (int i = 0; i < 200; ++i) {
        EntityLane* rock = placeOne(100, 4, 40 + i % 6);
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->getEntityType(), type(EntityPlacement::typeNameForCode(40 + i % 6).c_str()));
        const glm::mat4& f = rock->getPositionMatrix();
        const glm::mat4& sample = track->getPolyline()[100];
        // The rock's offset from the lane point is projected on the rock's own first and second
        // axes. Each projection must be at least 12 and below 112 in size.
        const glm::vec3 offset = glm::vec3(f[3]) - glm::vec3(sample[3] + lane->getOffset() * sample[0]);
        const float u = glm::dot(offset, glm::vec3(f[0]));
        const float v = glm::dot(offset, glm::vec3(f[1]));
        EXPECT_GE(std::fabs(u), 12.0f - 1e-3f);
        EXPECT_LT(std::fabs(u), 112.0f);
        EXPECT_GE(std::fabs(v), 12.0f - 1e-3f);
        EXPECT_LT(std::fabs(v), 112.0f);
        // Scale is uniform between 0.2 and 3.54, the spin rate is a fixed 30 and the spin axis has
        // unit length.
        const glm::vec3 s = rock->getScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        EXPECT_GE(s.x, 0.2f);
        EXPECT_LE(s.x, 3.54f);
        EXPECT_EQ(rock->getRotationSpeed(), 30.0f);
        EXPECT_NEAR(glm::length(rock->getRotationAxis()), 1.0f, 1e-5f);
        EXPECT_TRUE(laneHolds(lane, rock, 100));
    }
}

TEST_F(EntityPlacementTest, StargatesSpinAboutTheForwardAxis)
{
    std::srand(2);
    bool sawLeft = false;
    bool sawRight = false;
    // Over 100 gates from seed 2, the spin rate must lie between 10 and 50 in size and take both
    // signs. The axis stays (0, 0, -1) and the scale 1.
    for (int i = 0; i < 100; ++i) {
        EntityLane* gate = placeOne(50, 0, 46);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->getRotationAxis(), glm::vec3(0, 0, -1));
        const float rate = gate->getRotationSpeed();
        EXPECT_GE(std::fabs(rate), 10.0f);
        EXPECT_LE(std::fabs(rate), 50.0f);
        sawLeft = sawLeft || rate < 0;
        sawRight = sawRight || rate > 0;
        EXPECT_EQ(gate->getScale(), glm::vec3(1.0f));
    }
    EXPECT_TRUE(sawLeft && sawRight);
}
