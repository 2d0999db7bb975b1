#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <memory>
#include <vector>

class Chunk;
class Entity;
class EntityLane;
class EntityType;
class Lane;
class Track;

// The part of the game scene that the world model reports to: the held chunks,
// the list of every lane, the entity lists the game loop walks, and the lane
// colour table. The game scene derives from it.
//
// Ownership: the scene owns its chunks and the entities in mFreeEntities; a
// chunk owns its tracks and entities. The other lists only point.
class WorldScene
{
public:
    WorldScene();
    virtual ~WorldScene();

    WorldScene(const WorldScene&) = delete;
    WorldScene& operator=(const WorldScene&) = delete;

    // Appends the track's lanes, in order, to the list of all lanes.
    void registerTrack(Track* track);
    // Removes every lane of the track (also lanes it has dropped) from the list of all lanes.
    void unregisterTrack(Track* track);

    // Removes the entity from every list and destroys it. With fromChunks it
    // first leaves every chunk's lists and lane placements. Null is ignored.
    void deleteEntity(Entity* entity, bool fromChunks);
    // Removes every occurrence of the entity from the world entities, the
    // colliders, the moving entities and the free entities; it stays alive.
    void unregisterEntity(Entity* entity);

    // Gives an animated entity that left its chunk to the first chunk (oldest
    // first) whose box holds it, else keeps it in mFreeEntities.
    void registerAnimatedEntityThatHasLeftAChunk(Entity* entity);

    // The shared type of the free-floating asteroids that chunks add, loaded on
    // first use; the scene holds it, so it outlives every entity of the scene.
    EntityType* getFreeAsteroidType();
    void setFreeAsteroidType(std::shared_ptr<EntityType> type);

    // Lane colour k (0 to 5: red, orange, yellow, green, blue, purple).
    const std::vector<glm::vec4>& getLaneColors() const { return mLaneColors; }
    // The game's six lane colours in that order.
    static std::vector<glm::vec4> standardLaneColors();

    // Entities that belong to no chunk (rockets in flight, animated entities
    // that left every chunk); owned by the scene.
    std::vector<Entity*> mFreeEntities;
    // The held chunks, oldest first; owned.
    std::deque<Chunk*> mChunks;
    // Every lane of every track of the held chunks.
    std::vector<Lane*> mLanes;
    // Every entity registered with a chunk, and every rocket.
    std::vector<Entity*> mEntities;
    // Lane entities that move by themselves (rockets).
    std::vector<EntityLane*> mMovingEntities;
    // What the ship and the rockets can hit.
    std::vector<Entity*> mColliders;
    // The lane colour table, RGBA.
    std::vector<glm::vec4> mLaneColors;

protected:
    // Deletes every chunk (oldest first) and every free entity.
    void destroyWorld();

private:
    std::shared_ptr<EntityType> mFreeAsteroidType;
};
