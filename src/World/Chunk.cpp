/*
 * Manages one box of the world. It owns the entities registered with it and the tracks it creates,
 * and it mirrors registrations into the scene's lists. It files each entity as an item in an
 * octree over the box, keeping the item pointers in a static and an animated list. rebuildOctree
 * refiles both lists when the box grows; updateAnimationEntities moves animated items or hands
 * their entities to the scene. Each chunk links to the one before it, whose last track's end is
 * this chunk's spline origin.
 */
#include "World/Chunk.h"

#include "Kit/Utils/Log.h"
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <algorithm>
#include <cmath>

std::int32_t Chunk::nextId = 0;

namespace {

template <typename List, typename Value>
void eraseAll(List& list, const Value& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

float radiusOf(const Entity* entity)
{
    const EntityType* type = entity->getEntityType();
    return type ? type->collisionRadius : 0.0f;
}

} // namespace

Chunk::Chunk(WorldScene* scene, const glm::vec3& boundsMin, const glm::vec3& boundsMax)
    : mScene(scene), mId(nextId), mBoundsMin(boundsMin), mBoundsMax(boundsMax)
{
    // The id was taken before the increment, so the first chunk has id 0 and the next has id 1.
    ++nextId;
    rebuildOctree();
    Kit::Utils::debug() << "Chunk: Chunk created with x-coordinate " << boundsMin.x << std::endl;
}

Chunk::~Chunk()
{
    mCollisionEntities.clear();
    mAnimationEntities.clear();
    // The entities take their octree items with them.
    mStaticItems.clear();
    mAnimatedItems.clear();
    // Each round takes the front and removes it from the list before deleting the entity, so
    // changes the deletion makes to mAllEntities cannot leave a stale iterator. Without a scene,
    // the unique_ptr deletes the entity at once.
    while (!mAllEntities.empty()) {
        Entity* entity = mAllEntities.front();
        mAllEntities.erase(mAllEntities.begin());
        if (mScene)
            mScene->deleteEntity(entity, false);
        else
            std::unique_ptr<Entity> owned(entity);
    }
    // No chunk that followed this one may keep a link to it.
    if (mScene) {
        // Followers switch to a kept origin now, while this chunk's last track still exists for
        // them to compute it from.
        for (Chunk* chunk : mScene->mChunks)
            if (chunk->mLinkedChunk == this)
                chunk->unlinkFromDroppedChunk();
    }
    // Tracks are unregistered from the scene before mOwnedTracks frees them.
    for (auto& track : mOwnedTracks) {
        if (mScene)
            mScene->unregisterTrack(track.get());
    }
    mTracks.clear();
    mLastTrack = nullptr;
    mOwnedTracks.clear();
    mOctree.reset();
}

void Chunk::unlinkFromDroppedChunk()
{
    // Must run while mLinkedChunk is still set, since getSplineOrigin reads the linked chunk's
    // last track.
    mKeptOrigin = getSplineOrigin();
    mHasKeptOrigin = true;
    mLinkedChunk = nullptr;
}

Track* Chunk::createTrack(const std::vector<float>& splineValues, unsigned int laneCount,
                          const std::vector<unsigned int>& colors, bool isConnector)
{
    // The chunk owns the track through mOwnedTracks; mTracks and the scene hold only the raw
    // pointer.
    mOwnedTracks.push_back(std::make_unique<Track>(this, splineValues, laneCount, colors, isConnector));
    Track* track = mOwnedTracks.back().get();
    mTracks.push_back(track);
    if (mScene)
        mScene->registerTrack(track);
    return track;
}

Track* Chunk::getLinkedTrack() const
{
    return mLinkedChunk ? mLinkedChunk->mLastTrack : nullptr;
}

GeneratorTrack* Chunk::getLinkedGenTrack() const
{
    return mLinkedChunk ? mLinkedChunk->mLastGenTrack : nullptr;
}

glm::vec3 Chunk::getSplineOrigin() const
{
    if (const Track* linked = getLinkedTrack()) {
        const std::vector<float> end = linked->getEnd();
        if (end.size() >= 3)
            return glm::vec3(end[0], end[1], end[2]);
        return glm::vec3(0.0f);
    }
    return mHasKeptOrigin ? mKeptOrigin : glm::vec3(0.0f);
}

void Chunk::registerEntity(Entity* entity)
{
    mAllEntities.push_back(entity);
    if (mScene)
        mScene->mEntities.push_back(entity);
    registerObjectInOctree(entity, false);
}

void Chunk::registerCollisionEntity(Entity* entity)
{
    mCollisionEntities.push_back(entity);
    mAllEntities.push_back(entity);
    if (mScene) {
        mScene->mEntities.push_back(entity);
        mScene->mColliders.push_back(entity);
    }
    registerObjectInOctree(entity, false);
}

void Chunk::registerAnimationEntity(Entity* entity)
{
    mAnimationEntities.push_back(entity);
    mAllEntities.push_back(entity);
    if (mScene)
        mScene->mEntities.push_back(entity);
    registerObjectInOctree(entity, true);
}

void Chunk::registerObjectInOctree(Entity* entity, bool animated)
{
    // The octree takes integer coordinates and radius, truncated toward zero: an entity at x -3.7
    // with radius 0.9 is filed at x -3 with radius 0.
    const glm::vec3 p = entity->getPositionVector();
    const float r = radiusOf(entity);
    // The octree keeps the item; the entity takes it out again when it dies.
    SPOctree::SPOctreeData* item =
        mOctree->insert(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z), static_cast<int>(r),
                        std::make_unique<SPOctree::SPOctreeData>(entity, 1));
    (animated ? mAnimatedItems : mStaticItems).push_back(item);
    entity->setSpoctreeDataitem(item);
}

void Chunk::unregisterEntity(Entity* entity)
{
    eraseAll(mAllEntities, entity);
    eraseAll(mCollisionEntities, entity);
    eraseAll(mAnimationEntities, entity);
    for (Track* track : mTracks)
        track->unregisterEntity(entity);
    forgetOctreeItemOf(entity);
}

void Chunk::forgetOctreeItemOf(const Entity* entity)
{
    // Only the chunk's pointer lists lose the item; the octree itself still holds it.
    auto isOf = [entity](const SPOctree::SPOctreeData* item) { return item->mEntity == entity; };
    mStaticItems.erase(std::remove_if(mStaticItems.begin(), mStaticItems.end(), isOf), mStaticItems.end());
    mAnimatedItems.erase(std::remove_if(mAnimatedItems.begin(), mAnimatedItems.end(), isOf),
                         mAnimatedItems.end());
}

void Chunk::rebuildOctree()
{
    std::vector<Entity*> animated;
    std::vector<Entity*> statics;
    for (SPOctree::SPOctreeData* item : mAnimatedItems)
        if (item->mEntity)
            animated.push_back(item->mEntity);
    for (SPOctree::SPOctreeData* item : mStaticItems)
        if (item->mEntity)
            statics.push_back(item->mEntity);

    // The entities' items die with the old octree (the entities forget them);
    // they get new ones below.
    mAnimatedItems.clear();
    mStaticItems.clear();
    mOctree.reset();

    int center[3];
    int size = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Example: a box from x 0 to 250 centres the octree at x 125. The side is the largest
        // extent over the three axes, truncated, plus a margin of 100, so a 250x40x40 box gives
        // 350.
        center[axis] = static_cast<int>(std::ceil((mBoundsMin[axis] + mBoundsMax[axis]) / 2.0f));
        size = std::max(size, static_cast<int>(std::fabs(mBoundsMin[axis] - mBoundsMax[axis])));
    }
    mOctree = std::make_unique<SPOctree>(center[0], center[1], center[2], size + 100);

    for (Entity* entity : animated)
        registerObjectInOctree(entity, true);
    for (Entity* entity : statics)
        registerObjectInOctree(entity, false);
}

void Chunk::updateAnimationEntities()
{
    std::vector<SPOctree::SPOctreeData*> left;
    // Handing an entity over may add to this chunk's lists, so walk a copy.
    const std::vector<SPOctree::SPOctreeData*> items = mAnimatedItems;
    for (SPOctree::SPOctreeData* item : items) {
        Entity* entity = item->mEntity;
        if (!entity)
            continue;
        if (isEntityinChunk(entity)) {
            const glm::vec3 p = entity->getPositionVector();
            mOctree->move(item, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z),
                          static_cast<int>(radiusOf(entity)));
        } else {
            // Leave this chunk's lists first, so the scene's hand-over can find no trace here.
            eraseAll(mAnimationEntities, entity);
            eraseAll(mAllEntities, entity);
            eraseAll(mAnimatedItems, item);
            // The item is erased from the octree only after the loop, once every hand-over has
            // happened.
            left.push_back(item);
            if (mScene)
                mScene->registerAnimatedEntityThatHasLeftAChunk(entity);
        }
    }
    // The old items go; an entity that no chunk took forgets its item with it.
    for (SPOctree::SPOctreeData* item : left)
        mOctree->erase(item);
}

bool Chunk::isEntityinChunk(const Entity* entity) const
{
    const glm::vec3 p = entity->getPositionVector();
    const float h = radiusOf(entity) / 2.0f;
    // Only x and y are tested, and the margin is half the unscaled collision radius: with radius
    // 4, an entity at boundsMax.x + 2 still counts as inside.
    return mBoundsMin.x - h <= p.x && p.x <= mBoundsMax.x + h && mBoundsMin.y - h <= p.y &&
           p.y <= mBoundsMax.y + h;
}

void Chunk::expandBounds(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    const glm::vec3 origin = getSplineOrigin();
    // The given box is relative to the spline origin: with origin x 100, a min x of -5 lowers the
    // box's min x to 95 only when it was above 95. Every call rebuilds the octree.
    mBoundsMin = glm::min(mBoundsMin, glm::vec3(minX, minY, minZ) + origin);
    mBoundsMax = glm::max(mBoundsMax, glm::vec3(maxX, maxY, maxZ) + origin);
    rebuildOctree();
}

void Chunk::addEntity(float x, float y, float z)
{
    // Without a scene or a free-asteroid type, nothing is created and an error is logged.
    EntityType* type = mScene ? mScene->getFreeAsteroidType() : nullptr;
    if (!type) {
        Kit::Utils::error() << "Chunk::addEntity: no entity type for free asteroids" << std::endl;
        return;
    }
    glm::mat4 position(1.0f);
    position[3] = glm::vec4(x, y, z, 1.0f);
    auto entity = std::make_unique<Entity>(type, position);
    // Registered as an animated entity, so updateAnimationEntities moves it and can hand it over.
    registerAnimationEntity(entity.release());
}

void Chunk::removeLanesWithColor(unsigned int color)
{
    std::vector<Track*> kept;
    for (Track* track : mTracks) {
        // A track for which the call returns true drops out of mTracks but stays owned in
        // mOwnedTracks until the chunk is destroyed.
        if (!track->removeLanesWithColor(color))
            kept.push_back(track);
    }
    mTracks = std::move(kept);
}

void Chunk::fixConnections()
{
    for (Track* track : mTracks)
        if (track->isConnector())
            track->updateAsConnector();
}
