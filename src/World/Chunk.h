#pragma once

#include "World/SPOctree.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Entity;
class GeneratorTrack;
class Track;
class WorldScene;

// One slice of the world along +x. A chunk owns the tracks made for it and
// every entity registered with it, keeps its entities in three lists (all,
// colliders, animated), an axis-aligned box and a sphere octree over its
// entities, and is linked to the chunk before it, where its course continues.
class Chunk
{
public:
    Chunk(WorldScene* scene, const glm::vec3& boundsMin, const glm::vec3& boundsMax);
    ~Chunk();

    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    // Makes a track for this chunk, appends it and registers its lanes with the scene.
    Track* createTrack(const std::vector<float>& splineValues, unsigned int laneCount,
                       const std::vector<unsigned int>& colors, bool isConnector);

    // The last track of the preceding chunk, or null.
    Track* getLinkedTrack() const;
    // The track generator's last track record of the preceding chunk, or null.
    GeneratorTrack* getLinkedGenTrack() const;
    // Where this chunk's spline positions start: the end of the preceding
    // chunk's last track (kept when that chunk is dropped), else the origin.
    glm::vec3 getSplineOrigin() const;

    void setLastTrack(Track* track) { mLastTrack = track; }
    Track* getLastTrack() const { return mLastTrack; }
    void setLastGenTrack(GeneratorTrack* track) { mLastGenTrack = track; }
    GeneratorTrack* getLastGenTrack() const { return mLastGenTrack; }
    void setLinkedChunk(Chunk* chunk) { mLinkedChunk = chunk; }
    Chunk* getLinkedChunk() const { return mLinkedChunk; }
    unsigned int getId() const { return static_cast<unsigned int>(mId); }

    // Registration: the chunk takes ownership of the entity, enters it in its
    // lists, in the scene's lists and in its octree.
    void registerEntity(Entity* entity);
    void registerCollisionEntity(Entity* entity);
    void registerAnimationEntity(Entity* entity);
    void registerObjectInOctree(Entity* entity, bool animated);

    // Removes the entity from the chunk's entity lists and from every lane
    // placement of its tracks (the entity is about to be deleted).
    void unregisterEntity(Entity* entity);
    // Drops the entity's octree item from the chunk's item lists.
    void forgetOctreeItemOf(const Entity* entity);

    // Replaces the octree over the box and files every entity again.
    void rebuildOctree();
    // Re-files moving entities; hands those that left the box to the scene.
    void updateAnimationEntities();
    // Whether the entity lies in the box (x and y, widened by half its radius).
    bool isEntityinChunk(const Entity* entity) const;
    // Widens the box by a box given relative to the spline origin.
    void expandBounds(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

    // Adds a free-floating asteroid at (x, y, z) that moves by itself.
    void addEntity(float x, float y, float z);

    // Removes one lane of that colour from every track; tracks left without
    // lanes leave the track list.
    void removeLanesWithColor(unsigned int color);
    // Re-shapes every connector track.
    void fixConnections();

    const std::vector<Track*>& getTracks() const { return mTracks; }
    const std::vector<Entity*>& getAllEntities() const { return mAllEntities; }
    const std::vector<Entity*>& getCollisionEntities() const { return mCollisionEntities; }
    const std::vector<Entity*>& getAnimationEntities() const { return mAnimationEntities; }
    const std::vector<SPOctree::SPOctreeData*>& getStaticItems() const { return mStaticItems; }
    const std::vector<SPOctree::SPOctreeData*>& getAnimatedItems() const { return mAnimatedItems; }
    SPOctree* getOctree() const { return mOctree.get(); }
    const glm::vec3& getBoundsMin() const { return mBoundsMin; }
    const glm::vec3& getBoundsMax() const { return mBoundsMax; }
    WorldScene* getScene() const { return mScene; }

    // The serial number the next chunk gets.
    static std::int32_t nextId;

private:
    // The preceding chunk is going away: keep where its course ended.
    void unlinkFromDroppedChunk();

    WorldScene* mScene;
    std::int32_t mId;
    std::vector<Track*> mTracks;
    std::vector<Entity*> mAllEntities;
    std::vector<Entity*> mCollisionEntities;
    std::vector<Entity*> mAnimationEntities;
    glm::vec3 mBoundsMin;
    glm::vec3 mBoundsMax;
    Chunk* mLinkedChunk = nullptr;
    Track* mLastTrack = nullptr;
    GeneratorTrack* mLastGenTrack = nullptr;
    std::unique_ptr<SPOctree> mOctree;
    std::vector<SPOctree::SPOctreeData*> mStaticItems;
    std::vector<SPOctree::SPOctreeData*> mAnimatedItems;

    // Every track made for the chunk, also those dropped from mTracks; freed with the chunk.
    std::vector<std::unique_ptr<Track>> mOwnedTracks;
    // The end of the preceding chunk's course, kept when that chunk was dropped.
    bool mHasKeptOrigin = false;
    glm::vec3 mKeptOrigin{0.0f};
};
