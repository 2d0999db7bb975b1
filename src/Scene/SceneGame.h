#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GridPlane.h"
#include "Scene/Scene.h"
#include "Scene/SceneGameHooks.h"
#include "World/WorldScene.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Chunk;
class ControlCamera;
class ControlPlayer;
class Entity;
class EntityResourceLoader;
class EntityType;
class Lane;
class Lightning;
class ParticleEmitter;
class Player;

// The game world of one run: the camera, the Player and its control slots, the
// particle systems, and the endless track, streamed chunk by chunk. While the
// ship flies a new chunk is generated whenever fewer than three lie ahead of
// the ship's chunk, and the oldest chunk goes once more than seven are held and
// the ship has left it. The counters mChunksToLevel, mDifficulty, mLevelPeriod
// and mLevel set the difficulty and level of every new chunk.
//
// The lists of chunks, lanes and entities are those of WorldScene. The scene
// owns its chunks, its free entities, the Player, the particle systems and the
// lightning bolts still on show when it goes away.
class SceneGame : public WorldScene, public Scene
{
public:
    // Number of chunks held at most before the oldest one is dropped.
    static constexpr std::size_t kMaxHeldChunks = 7;
    // Free entities (other than lane entities) farther than this from the ship are dropped.
    static constexpr float kFreeEntityCullDistance = 1000.0f;
    // The length of every generated chunk along +x.
    static constexpr float kChunkLength = 1000.0f;

    // The track seed is drawn after seeding the platform's rand() with the
    // current time, or with the given seed.
    SceneGame();
    explicit SceneGame(unsigned int seed);
    ~SceneGame() override;

    // A new scene held by a shared pointer, with its weak self reference set.
    static std::shared_ptr<SceneGame> create();
    static std::shared_ptr<SceneGame> create(unsigned int seed);
    void setSelf(const std::shared_ptr<SceneGame>& self) { mSelf = self; }

    // Start-up: lane colours, entity types, the start chunk and the first
    // generated chunk, the Player, the controls, the particle systems, and the
    // combo manager's hand-over. Needs a current OpenGL context unless a
    // resource loader was set.
    void init();
    // Seeds rand() with seed and draws a new track seed.
    void init(unsigned int seed);
    // Resets the chunk cadence for a new run.
    void reset();

    // Once per frame: creates and drops chunks, moves the animated entities.
    void updateChunks();
    // Once per frame in play: as updateChunks, but a new chunk's work is
    // spread over frames, one step a frame: its tracks, then its entities,
    // then the asteroid clearing; the oldest chunk goes in a frame without
    // such work. The course comes out the same. A chunk the ship comes within
    // one chunk of is finished at once, so the ship never meets a bare one.
    void streamChunks();
    // Does at once what is left of the newest chunk's work.
    void finishChunk();
    bool hasUnfinishedChunk() const { return mUnfinished.has_value(); }
    // Appends one generated chunk.
    void createChunk();

    // Removes the entity from every held chunk's lists and lane placements.
    void removeEntityFromChunks(Entity* entity);
    // Deletes free entities (not lane entities) farther than 1000 units from the ship.
    void updateAnimationEntities();

    // Deletes every entity placed on a lane of that colour and takes those
    // lanes out of the list of all lanes.
    void killAllLanesWithColor(unsigned int color);
    // Removes the green lanes from every track and repairs the connectors.
    void killGreenLanes();

    // Visibility queries with the camera's matrices; new lists owned by the caller.
    std::vector<Entity*> getVisibleItemsOfChunk(Chunk* chunk, int flag) const;
    std::vector<Entity*> getVisibleItemsOfAllChunks(int flag) const;
    std::vector<Lane*> getVisibleLanesOfAllChunks() const;

    std::shared_ptr<Kit::Scene::Camera> getCamera() override { return mCamera; }
    unsigned int getLevel() const { return static_cast<unsigned int>(mLevel); }

    // Loads and registers the entity types and the free-asteroid type.
    void createEntityTypes();
    // Builds the start chunk with its straight track and the first generated chunk.
    void initLuaScene();

    // Where the entity types get their models and textures; the graphics kit
    // when none is set (tools and tests without a window set one).
    void setResourceLoader(std::shared_ptr<EntityResourceLoader> loader) { mResourceLoader = std::move(loader); }

    // Fills a new chunk that is linked to its previous one. The track generator
    // by default; tools and tests may lay simpler courses.
    using ChunkFiller = std::function<void(Chunk&, GeneratorConfiguration&)>;
    void setChunkFiller(ChunkFiller filler) { mChunkFiller = std::move(filler); }

    // The chunk the ship flies in, or null while it has no lane or track.
    Chunk* getPlayerChunk() const;
    // The configuration a generator gets from the scene.
    GeneratorConfiguration generatorConfiguration(int difficulty, int level, bool wormholeChunk) const;

    // The hooks every scene's start-up and destruction call; process-wide.
    static SceneGameHooks& hooks();

    // World-space particle systems (5) and camera-space ones (3); a slot is empty
    // when the game has no particle systems (tools, tests).
    std::vector<std::unique_ptr<ParticleEmitter>> mParticleSystems;
    std::vector<std::unique_ptr<ParticleEmitter>> mCameraParticleSystems;
    // The lightning bolts on show; the game state adds, updates and removes
    // them. Bolts still here when the scene goes away are deleted with it.
    std::vector<Lightning*> mLightnings;
    bool mShowCoordinates = false;
    std::shared_ptr<Kit::Scene::Camera> mCamera;
    std::shared_ptr<ControlCamera> mCameraControl;
    std::unique_ptr<Player> mPlayer;
    // Indexed by PLAYER_Controller: 0 keyboard, 1 mouse, 2 empty.
    std::array<std::shared_ptr<ControlPlayer>, 3> mPlayerControls;
    std::weak_ptr<SceneGame> mSelf;
    unsigned int mLanesPerTrack = 0;
    float mTime = 0.0f;
    std::int64_t mSeed = 0;
    int mChunksToLevel = 0;
    int mDifficulty = 0;
    int mLevelPeriod = 0;
    int mLevel = 0;
    // Debug grid planes the renderer draws; the game fills none.
    std::vector<GridPlane> mGridPlanes;

private:
    void construct();
    // Drops the oldest chunk with everything that still refers to its tracks.
    void dropFrontChunk();
    // Deletes the bolts and the lane entities held elsewhere that refer to the chunk's tracks.
    void releaseReferencesTo(Chunk* chunk);
    void createParticleSystems();
    // Fills the chunk; with entities false the generator may leave them for
    // later. True when the chunk has its entities.
    bool fillChunk(Chunk& chunk, GeneratorConfiguration& configuration, bool entities);
    // Appends a new chunk with its tracks (and its entities unless laterEntities);
    // the rest of its work is left in mUnfinished.
    void beginChunk(bool laterEntities);
    // One step of the unfinished chunk's work.
    void advanceChunk();

    // The newest chunk while work on it is left.
    struct UnfinishedChunk {
        Chunk* chunk;
        // The chunk before it, whose asteroids are cleared with its own.
        Chunk* previous;
        GeneratorConfiguration configuration;
        bool hasEntities;
    };
    std::optional<UnfinishedChunk> mUnfinished;
    std::shared_ptr<EntityResourceLoader> mResourceLoader;
    ChunkFiller mChunkFiller;
    // The entity types registered at start-up. A later scene registers new ones
    // under the same names; this scene's entities keep pointing at these.
    std::vector<std::shared_ptr<EntityType>> mEntityTypes;
};
