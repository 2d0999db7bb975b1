/*
 * Checks that clearing asteroids along tracks deletes only on-lane asteroid entities that reach
 * into a track's lanes. Items, other background objects and free-standing rocks are kept. The
 * chunk's entity, static item, collider and octree lists stay in step. put creates an entity of a
 * named type, places it and registers it with the fixture's chunk as a collider; alive checks
 * whether the chunk still lists it.
 */
#include "WorldObjectsFixture.h"

#include "World/AsteroidClearing.h"
#include "World/EntityLane.h"
#include "World/EntityPlacement.h"
#include "World/Lane.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"

#include <algorithm>

using namespace WorldObjectsTest;

class AsteroidClearingTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        chunk = addChunk(0);
    }

    // An entity of the named type at (x, y, z) with a uniform scale, registered as a collider.
    Entity* put(const char* typeName, glm::vec3 p, float scale = 1.0f, bool onLane = true)
    {
        glm::mat4 frame(1.0f);
        frame[3] = glm::vec4(p, 1.0f);
        // Passing false for onLane makes a plain Entity rather than an EntityLane.
        Entity* e = onLane ? new EntityLane(type(typeName), frame, nullptr, 0.0f) : new Entity(type(typeName), frame);
        e->setScale(glm::vec3(scale));
        chunk->registerCollisionEntity(e);
        return e;
    }

    bool alive(const Entity* e) const
    {
        const auto& all = chunk->getAllEntities();
        return std::find(all.begin(), all.end(), e) != all.end();
    }

    Chunk* chunk = nullptr;
};

TEST_F(AsteroidClearingTest, ClearsAsteroidsWithinReachOfTheSamples)
{
    Track* track = addStraightTrack(chunk, 200, 6);
    const glm::vec3 p(track->getSample(50)[3]);
    // Six lanes reach 15 units; an asteroid of radius 3.1 x scale adds its own.
    Entity* near = put("BackgroundAsteroid1", p + glm::vec3(0, 18.0f, 0));
    Entity* scaledNear = put("BackgroundAsteroid3", p + glm::vec3(0, -20.0f, 0), 2.0f);
    // Reach is 15 plus the radius 3.1, which gives 18.1, so a rock at 18.2 stays and one at 18
    // goes. With scale 2 the radius is 6.2 and the reach 21.2, which covers 20.
    Entity* far = put("BackgroundAsteroid2", p + glm::vec3(0, 18.2f, 0));
    Entity* exact = put("BackgroundAsteroid4", p + glm::vec3(0, 3.1f + 15.0f, 0));
    Entity* item = put("ItemRed", p);
    Entity* gate = put("BackgroundStargate", p);
    Entity* freeRock = put("BackgroundAsteroid5", p, 1.0f, false);
    // Counted before clearing so the final octree count can be compared with it.
    const std::size_t itemsBefore = chunk->getOctree()->getRoot()->getDataItems(true, 0).size();

    clearAsteroidsInTracks(chunk, scene.get());

    EXPECT_FALSE(alive(near));
    EXPECT_FALSE(alive(scaledNear));
    EXPECT_TRUE(alive(far));
    EXPECT_TRUE(alive(exact)); // the test is strict
    EXPECT_TRUE(alive(item));
    EXPECT_TRUE(alive(gate));
    // This rock sits right at the sample point and survives, so only lane entities are candidates.
    EXPECT_TRUE(alive(freeRock));
    // Seven entities were placed and two were removed, which leaves five in each list.
    EXPECT_EQ(chunk->getAllEntities().size(), 5u);
    EXPECT_EQ(chunk->getStaticItems().size(), 5u);
    EXPECT_EQ(scene->mColliders.size(), 5u);
    // Two asteroids gone, the probe too.
    EXPECT_EQ(chunk->getOctree()->getRoot()->getDataItems(true, 0).size(), itemsBefore - 2);
    for (Entity* e : chunk->getOctree()->getRoot()->getDataItems(true, 0))
        EXPECT_NE(e, nullptr);
}

TEST_F(AsteroidClearingTest, OneLaneReachesTwoAndAHalfUnits)
{
    Track* track = addStraightTrack(chunk, 200, 1);
    const glm::vec3 p(track->getSample(100)[3]);
    // One lane reaches 2.5 units, so with radius 3.1 the limit is 5.6: a rock at 5.5 is cleared
    // and one at 5.7 stays.
    Entity* near = put("BackgroundAsteroid1", p + glm::vec3(0, 5.5f, 0));
    Entity* far = put("BackgroundAsteroid1", p + glm::vec3(0, 5.7f, 0));
    clearAsteroidsInTracks(chunk, scene.get());
    EXPECT_FALSE(alive(near));
    EXPECT_TRUE(alive(far));
}

TEST_F(AsteroidClearingTest, AnAsteroidTouchedManyTimesIsDeletedOnce)
{
    Track* a = addStraightTrack(chunk, 200, 6);
    addStraightTrack(chunk, 200, 6);
    const glm::vec3 p(a->getSample(30)[3]);
    // Both six-lane tracks reach the rock at this sample, so it is found more than once. The item
    // placed on lane 0 is the only entity left afterwards.
    EntityPlacement::place(a, 30, 0, 0.0f, 7); // an item stays
    Entity* rock = put("BackgroundAsteroid6", p);
    EXPECT_TRUE(alive(rock));
    clearAsteroidsInTracks(chunk, scene.get()); // a double delete would trip the sanitizer
    EXPECT_EQ(chunk->getAllEntities().size(), 1u);
    EXPECT_TRUE(a->getLanes()[0]->getEntities().size() == 1u);
}

TEST_F(AsteroidClearingTest, AChunkWithoutTracksLosesNothing)
{
    Entity* rock = put("BackgroundAsteroid1", glm::vec3(0.0f));
    const std::size_t before = chunk->getOctree()->getRoot()->getDataItems(true, 0).size();
    // With no tracks there is nothing to measure against, so no rock is cleared and the octree
    // count is unchanged.
    clearAsteroidsInTracks(chunk, scene.get());
    EXPECT_TRUE(alive(rock));
    EXPECT_EQ(chunk->getOctree()->getRoot()->getDataItems(true, 0).size(), before);
    EXPECT_EQ(chunk->getOctree()->getRoot()->getDataItems(true, 2).size(), 0u);
}
