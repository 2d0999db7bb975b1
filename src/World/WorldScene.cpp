/*
 * Keeps the scene's flat lists in step with the chunks and entities: track lanes are appended and
 * removed in bulk, and deleting an entity sweeps every chunk and every scene list before the
 * entity is freed. destroyWorld empties the chunks oldest first and only then frees the entities
 * the scene owns itself. The free asteroid type is created on first request and held by shared
 * ownership.
 */
#include "World/WorldScene.h"

#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/EntityTypeTable.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <algorithm>

namespace {

// Erase-remove idiom: drops every copy of value and keeps the rest in order; a value not listed
// leaves the list unchanged.
template <typename List, typename Value>
void removeEvery(List& list, const Value& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

WorldScene::WorldScene() = default;

WorldScene::~WorldScene()
{
    destroyWorld();
}

std::vector<glm::vec4> WorldScene::standardLaneColors()
{
    return {
        {1.0f, 0.05f, 0.05f, 1.0f},  // red
        {0.9f, 0.5f, 0.05f, 1.0f},   // orange
        {0.8f, 1.0f, 0.075f, 1.0f},  // yellow
        {0.05f, 1.0f, 0.15f, 1.0f},  // green
        {0.05f, 0.05f, 1.0f, 1.0f},  // blue
        {1.0f, 0.05f, 1.0f, 1.0f},   // purple
    };
}

void WorldScene::destroyWorld()
{
    // Each chunk is taken out of the deque before it is deleted, so the deque never holds a freed
    // pointer while the chunk's destructor runs.
    while (!mChunks.empty()) {
        Chunk* chunk = mChunks.front();
        mChunks.pop_front();
        delete chunk;
    }
    // deleteEntity erases the entity from mFreeEntities, so the front changes each round and the
    // loop ends; fromChunks is false because no chunk is left by now.
    while (!mFreeEntities.empty())
        deleteEntity(mFreeEntities.front(), false);
}

void WorldScene::registerTrack(Track* track)
{
    if (!track)
        return;
    for (Lane* lane : track->getLanes())
        mLanes.push_back(lane);
}

void WorldScene::unregisterTrack(Track* track)
{
    if (!track)
        return;
    for (Lane* lane : track->getLanes())
        removeEvery(mLanes, lane);
    // Lanes the track has dropped go with the track too.
    mLanes.erase(std::remove_if(mLanes.begin(), mLanes.end(),
                                [track](const Lane* lane) { return lane->getTrack() == track; }),
                 mLanes.end());
}

void WorldScene::deleteEntity(Entity* entity, bool fromChunks)
{
    if (!entity)
        return;
    // Without fromChunks the chunks' own lists are left alone, but every chunk still forgets the
    // octree item.
    for (Chunk* chunk : mChunks) {
        if (fromChunks)
            chunk->unregisterEntity(entity);
        // The entity's octree item dies with it; no chunk may keep listing it.
        chunk->forgetOctreeItemOf(entity);
    }
    unregisterEntity(entity);
    // Every list has let go of it; the owner's pointer ends here.
    std::unique_ptr<Entity> owned(entity);
}

void WorldScene::unregisterEntity(Entity* entity)
{
    removeEvery(mEntities, entity);
    removeEvery(mColliders, entity);
    // The moving list holds EntityLane pointers; each is converted to Entity so it can be compared
    // with the given pointer.
    mMovingEntities.erase(std::remove_if(mMovingEntities.begin(), mMovingEntities.end(),
                                         [entity](const EntityLane* e) {
                                             return static_cast<const Entity*>(e) == entity;
                                         }),
                          mMovingEntities.end());
    removeEvery(mFreeEntities, entity);
}

void WorldScene::registerAnimatedEntityThatHasLeftAChunk(Entity* entity)
{
    // Chunks are tried oldest first, and only the first one that holds the entity takes it.
    for (Chunk* chunk : mChunks) {
        if (chunk->isEntityinChunk(entity)) {
            // The new chunk lists it among the world entities again; keep it there once.
            removeEvery(mEntities, entity);
            chunk->registerAnimationEntity(entity);
            return;
        }
    }
    // No chunk holds it, so the scene now owns it and destroyWorld or deleteEntity frees it.
    mFreeEntities.push_back(entity);
}

EntityType* WorldScene::getFreeAsteroidType()
{
    // A type given earlier through setFreeAsteroidType is returned as it is; otherwise one is
    // created once and reused.
    if (!mFreeAsteroidType)
        mFreeAsteroidType = EntityTypeTable::createFreeAsteroidType();
    return mFreeAsteroidType.get();
}

void WorldScene::setFreeAsteroidType(std::shared_ptr<EntityType> type)
{
    // Passing null makes the next getFreeAsteroidType call create a fresh type.
    mFreeAsteroidType = std::move(type);
}
