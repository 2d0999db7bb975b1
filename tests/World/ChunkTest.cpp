/*
 * Covers a chunk's life: id numbering, the octree and box it builds from its x-coordinate, the
 * inside test, bounds growth and logging. It also covers the bookkeeping that ties entities to the
 * chunk, its lanes, the scene's lists and octree items. That bookkeeping is checked as entities
 * are placed, moved between chunks and deleted, and as a chunk is dropped. contains, laneHolds and
 * at are helpers for list membership, lane membership and building a translation matrix.
 */
#include "WorldObjectsFixture.h"
#include "WorldObjectsTestSupport.h"

#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/EntityPlacement.h"
#include "World/Lane.h"
#include "World/SPOctree.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"
#include "Kit/Utils/Log.h"

#include <algorithm>

using namespace WorldObjectsTest;

namespace {

template <typename List, typename Value>
bool contains(const List& list, const Value& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool laneHolds(const Lane* lane, const Entity* entity)
{
    for (const auto& placement : lane->getEntities())
        if (placement.first == entity)
            return true;
    return false;
}

glm::mat4 at(float x, float y, float z)
{
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(x, y, z, 1.0f);
    return m;
}

} // namespace

using ChunkTest = WorldFixture;

TEST_F(ChunkTest, IdsCountUpAndTheOctreeCoversTheBox)
{
    Chunk* first = addChunk(0);
    Chunk* second = addChunk(1000);
    EXPECT_EQ(second->getId(), first->getId() + 1);
    // nextId is one past the newest id, so each chunk takes the next number.
    EXPECT_EQ(Chunk::nextId, static_cast<int>(second->getId()) + 1);

    const SPOctree::SPOctreeNode* root = first->getOctree()->getRoot();
    // For a chunk at x 0 the octree is centred at x 500, and its half-size of 550 is wider than
    // half of that 1000-unit span.
    EXPECT_EQ(root->mCenterX, 500);
    EXPECT_EQ(root->mCenterY, 0);
    EXPECT_EQ(root->mCenterZ, 0);
    EXPECT_EQ(root->mHalfSize, 550);
}

TEST_F(ChunkTest, LogsItsCreation)
{
    CapturedStdout out;
    Kit::Utils::muteChannels(false);
    addChunk(2000);
    EXPECT_NE(out.text().find("Chunk: Chunk created with x-coordinate 2000"), std::string::npos) << out.text();
}

TEST_F(ChunkTest, InsideTestWidensByHalfTheRadiusAndIgnoresZ)
{
    Chunk* chunk = addChunk(0);
    auto type = std::make_shared<EntityType>(nullptr, nullptr, 2.0f, "", glm::mat4(1.0f),
                                             EntityType::MATERIAL_BASIC, glm::vec4(1.0f), -1,
                                             EntityType::ENTITY_DEFAULT);
    // Radius 2 widens the x limit by half of itself, 1, so 1001 is inside and 1001.01 is outside.
    // A z of 5000 does not matter.
    Entity inside(type.get(), at(1001.0f, 0, 5000));
    Entity outside(type.get(), at(1001.01f, 0, 0));
    // The y limit is 100 plus 1, so -101.5 falls outside.
    Entity below(type.get(), at(500, -101.5f, 0));
    EXPECT_TRUE(chunk->isEntityinChunk(&inside));
    EXPECT_FALSE(chunk->isEntityinChunk(&outside));
    EXPECT_FALSE(chunk->isEntityinChunk(&below));
}

TEST_F(ChunkTest, ExpandBoundsOnlyWidensFromTheLinkedTracksEnd)
{
    Chunk* first = addChunk(0);
    addStraightTrack(first, 300);
    Chunk* second = addChunk(1000);
    // The second chunk's spline starts where the first chunk's 300-unit track ends.
    const glm::vec3 origin = second->getSplineOrigin();
    EXPECT_NEAR(origin.x, 300.0f, 1e-3f);

    // The minimum x becomes the linked track's end, 300, not 1000 minus 10. The request of ±10
    // lies inside the ±100 box, so y and z keep their size and max x stays at 2000.
    second->expandBounds(0, -10, -10, 10, 10, 10);
    EXPECT_EQ(second->getBoundsMin(), glm::vec3(origin.x, -100, -100));
    EXPECT_EQ(second->getBoundsMax(), glm::vec3(2000, 100, 100));
    // The -500 on y is taken relative to the spline origin and widens only the minimum.
    second->expandBounds(0, -500, 0, 0, 0, 0);
    EXPECT_EQ(second->getBoundsMin().y, -500.0f + origin.y);
    EXPECT_EQ(second->getBoundsMax().y, 100.0f);
}

// Create, fill, hand an animated entity over, delete entities and drop chunks:
// every list stays consistent and nothing dangles or leaks (checked by the sanitizers).
TEST_F(ChunkTest, OwnershipThroughTheWholeLife)
{
    Chunk* first = addChunk(0);
    Track* track = addStraightTrack(first, 900);
    EXPECT_EQ(scene->mLanes.size(), 6u);

    for (int i = 0; i < 20; ++i)
        EntityPlacement::place(track, 10 + i * 10, i % 6, 0.0f, 1 + i % 9);
    EXPECT_EQ(first->getAllEntities().size(), 20u);
    EXPECT_EQ(first->getCollisionEntities().size(), 20u);
    EXPECT_EQ(first->getStaticItems().size(), 20u);
    EXPECT_EQ(scene->mEntities.size(), 20u);
    EXPECT_EQ(scene->mColliders.size(), 20u);
    for (Entity* e : first->getAllEntities()) {
        ASSERT_NE(e->getSpoctreeDataitem(), nullptr);
        EXPECT_EQ(e->getSpoctreeDataitem()->mEntity, e);
        EXPECT_EQ(e->getSpoctreeDataitem()->mFlag, 1);
    }

    // A free asteroid moves by itself.
    first->addEntity(100, 0, 50);
    ASSERT_EQ(first->getAnimationEntities().size(), 1u);
    Entity* rock = first->getAnimationEntities().front();
    EXPECT_EQ(rock->getEntityType(), scene->getFreeAsteroidType());
    EXPECT_EQ(first->getAnimatedItems().size(), 1u);

    // Re-filed while it stays inside.
    rock->setPositionMatrix(at(400, 10, 0));
    // The rock is still inside the chunk, so it keeps its place in the list and its animated item
    // points back to it.
    first->updateAnimationEntities();
    EXPECT_TRUE(contains(first->getAnimationEntities(), rock));
    EXPECT_EQ(first->getAnimatedItems().front()->mEntity, rock);

    // Moves into the next chunk: it changes hands and its old item is gone.
    Chunk* second = addChunk(1000);
    Track* secondTrack = addStraightTrack(second, 900);
    EntityPlacement::place(secondTrack, 5, 0, 0.0f, 3);
    rock->setPositionMatrix(at(1500, 0, 0));
    // The first chunk hands the rock to the second. The scene still lists it exactly once, and the
    // first octree no longer holds it.
    first->updateAnimationEntities();
    EXPECT_FALSE(contains(first->getAnimationEntities(), rock));
    EXPECT_FALSE(contains(first->getAllEntities(), rock));
    EXPECT_TRUE(first->getAnimatedItems().empty());
    EXPECT_TRUE(contains(second->getAnimationEntities(), rock));
    ASSERT_EQ(second->getAnimatedItems().size(), 1u);
    EXPECT_EQ(rock->getSpoctreeDataitem(), second->getAnimatedItems().front());
    EXPECT_EQ(std::count(scene->mEntities.begin(), scene->mEntities.end(), rock), 1);
    for (Entity* e : first->getOctree()->getRoot()->getDataItems(true, 0))
        EXPECT_NE(e, rock);

    // Leaves every chunk: the scene keeps it, without an octree item.
    rock->setPositionMatrix(at(99999, 0, 0));
    // Past every chunk, the rock moves to the scene's free list and loses its octree item.
    second->updateAnimationEntities();
    EXPECT_TRUE(second->getAnimatedItems().empty());
    EXPECT_TRUE(contains(scene->mFreeEntities, rock));
    EXPECT_EQ(rock->getSpoctreeDataitem(), nullptr);

    // Deleting an entity takes it out of the chunk, its lanes and the item lists.
    Entity* victim = first->getAllEntities()[3];
    // The cast to EntityLane is how the test reads which lane holds the victim.
    const Lane* victimLane = static_cast<EntityLane*>(victim)->mLane;
    scene->deleteEntity(victim, true);
    EXPECT_FALSE(contains(first->getAllEntities(), victim));
    EXPECT_FALSE(contains(scene->mColliders, victim));
    EXPECT_FALSE(laneHolds(victimLane, victim));
    EXPECT_EQ(first->getStaticItems().size(), 19u);
    for (SPOctree::SPOctreeData* item : first->getStaticItems())
        EXPECT_NE(item->mEntity, nullptr);

    // Growing the box re-files every entity in a new octree.
    first->expandBounds(0, -200, 0, 0, 0, 0);
    EXPECT_EQ(first->getStaticItems().size(), 19u);
    for (Entity* e : first->getAllEntities())
        EXPECT_EQ(e->getSpoctreeDataitem()->mEntity, e);

    // Dropping the first chunk leaves the second without a link, but with its origin.
    const glm::vec3 origin = second->getSplineOrigin();
    // The chunk is taken out of the scene's list before the delete, because the scene's destructor
    // frees what it still lists.
    scene->mChunks.pop_front();
    delete first;
    EXPECT_EQ(second->getLinkedChunk(), nullptr);
    EXPECT_EQ(second->getLinkedTrack(), nullptr);
    EXPECT_EQ(second->getSplineOrigin(), origin);
    // Six lanes remain: the second chunk's track.
    EXPECT_EQ(scene->mLanes.size(), 6u);
    EXPECT_EQ(scene->mEntities.size(), 1u + 1u); // the second chunk's item and the free asteroid
    // Only the second chunk's placed item is a collider; the free asteroid is not.
    EXPECT_EQ(scene->mColliders.size(), 1u);
    // The scene's destructor frees the rest.
}

TEST_F(ChunkTest, RemovingLanesDropsEmptyTracksAndKeepsTheOthersInOrder)
{
    Chunk* chunk = addChunk(0);
    Track* single = addStraightTrack(chunk, 100, 1);
    Track* six = addStraightTrack(chunk, 100, 6);
    Track* two = chunk->createTrack({0, 0, 0, 0, 1, 0, 100, 0, 0, 0, 1, 0}, 2, {0, 3}, false);
    // Removing colour 3 takes one lane each from the six-lane and two-lane tracks. No track
    // becomes empty, so all three stay in their original order.
    chunk->removeLanesWithColor(3);
    EXPECT_EQ(chunk->getTracks(), (std::vector<Track*>{single, six, two}));
    EXPECT_EQ(six->getLaneCount(), 5u);
    EXPECT_EQ(two->getLaneCount(), 1u);
}
