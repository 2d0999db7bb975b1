/*
 * Runs the game scene. It owns the chunk list, the ship and its two controls, the particle systems
 * and the lightning bolts, and it grows the world ahead of the ship while dropping chunks behind
 * it. init creates the entity types, a fixed start chunk and one generated chunk, and only then
 * the ship. After that, chunks are added either whole (updateChunks) or in steps spread over
 * frames (streamChunks). In the stepped path, beginChunk generates the tracks, advanceChunk adds
 * the entities and then clears asteroids, and finishChunk runs whatever steps remain. Optional
 * static hooks supply controls and emitters and are told of setup and teardown.
 */
#include "Scene/SceneGame.h"

#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Scene/ControlCameraUnreal.h"
#include "Scene/ControlPlayerKeyboard.h"
#include "Scene/ControlPlayerMouse.h"
#include "Scene/GeneratorConfiguration.h"
#include "Scene/ParticleSystemSetup.h"
#include "Scene/Player.h"
#include "Scene/TrackGenerator.h"
#include "World/AsteroidClearing.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/EntityResourceLoader.h"
#include "World/EntityType.h"
#include "World/EntityTypeTable.h"
#include "World/Lane.h"
#include "World/Lightning.h"
#include "World/ParticleEmitter.h"
#include "World/SPOctree.h"
#include "World/Track.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unordered_set>

namespace {

// The debug camera's tuning: move speed, turn speed, pan speed, pan height.
constexpr float kCameraMoveSpeed = 10.0f;
constexpr float kCameraTurnSpeed = 0.5f;
constexpr float kCameraPanSpeed = 0.05f;
constexpr float kCameraPanHeight = 100.0f;

// The type code of the background asteroids.
constexpr int kBackgroundAsteroidCode = 10;
// The colour index of the green lanes.
constexpr unsigned int kGreen = 3;

// The straight start track: three control points (position, up) ending at (0, 500, 500).
const std::vector<float>& startTrackValues()
{
    // Eighteen values: three points, each a position followed by an up vector.
    static const std::vector<float> values = {-200.0f, 500.0f, 500.0f, 0.0f, 1.0f, 0.0f,
                                              -100.0f, 500.0f, 500.0f, 0.0f, 1.0f, 0.0f,
                                              0.0f,    500.0f, 500.0f, 0.0f, 1.0f, 0.0f};
    return values;
}

bool isLaneEntity(const Entity* entity)
{
    return dynamic_cast<const EntityLane*>(entity) != nullptr;
}

} // namespace

SceneGameHooks& SceneGame::hooks()
{
    // One set of hooks, shared by every scene in the process.
    static SceneGameHooks hooks;
    return hooks;
}

SceneGame::SceneGame()
{
    construct();
    // Seeds the process-wide rand, which the policies also draw from. mSeed in 0..32767 is drawn
    // once and passed to every chunk's configuration.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    mSeed = std::rand() % 32768;
}

SceneGame::SceneGame(unsigned int seed)
{
    construct();
    std::srand(seed);
    mSeed = std::rand() % 32768;
}

void SceneGame::construct()
{
    mCamera = std::make_shared<Kit::Scene::Camera>();
    mCameraControl = std::make_shared<ControlCameraUnreal>(mCamera, kCameraMoveSpeed, kCameraTurnSpeed,
                                                           kCameraPanSpeed, kCameraPanHeight);
}

std::shared_ptr<SceneGame> SceneGame::create()
{
    auto scene = std::make_shared<SceneGame>();
    // The scene only gets its self pointer here, after a shared_ptr owns it; scenes should be made
    // through create.
    scene->setSelf(scene);
    return scene;
}

std::shared_ptr<SceneGame> SceneGame::create(unsigned int seed)
{
    auto scene = std::make_shared<SceneGame>(seed);
    scene->setSelf(scene);
    return scene;
}

SceneGame::~SceneGame()
{
    // The hook runs first, while the scene is still whole.
    if (hooks().sceneGone)
        hooks().sceneGone(*this);
    // The bolts are owned through raw pointers; each is deleted by a temporary unique_ptr.
    for (Lightning* bolt : mLightnings)
        std::unique_ptr<Lightning> owned(bolt);
    mLightnings.clear();
    // The loop ends only because deleteEntity takes the entity out of mFreeEntities.
    while (!mFreeEntities.empty())
        deleteEntity(mFreeEntities.front(), false);
    // Nothing follows the newest chunk any more: its generator record goes now.
    for (Chunk* chunk : mChunks)
        TrackGenerator::releaseLastGeneratorTrack(*chunk);
    destroyWorld();
    mParticleSystems.clear();
    mCameraParticleSystems.clear();
    // The controls hold the raw player pointer they were built with, so they go before the ship.
    for (auto& control : mPlayerControls)
        control.reset();
    mPlayer.reset();
}

void SceneGame::init(unsigned int seed)
{
    // Reseeds without rebuilding anything.
    std::srand(seed);
    mSeed = std::rand() % 32768;
}

void SceneGame::init()
{
    // A second setup is refused, because a ship exists only after a setup.
    if (mPlayer) {
        Kit::Utils::warning() << "SceneGame::init: the scene is set up already" << std::endl;
        return;
    }
    mLanesPerTrack = 6;
    const std::vector<glm::vec4> colors = standardLaneColors();
    mLaneColors.insert(mLaneColors.end(), colors.begin(), colors.end());
    createEntityTypes();
    initLuaScene();

    // The ship starts on lane 0 of the first generated track, not on the start track.
    Lane* lane = nullptr;
    // mChunks[0] is the start chunk and mChunks[1] the first generated one.
    if (mChunks.size() >= 2 && !mChunks[1]->getTracks().empty() && !mChunks[1]->getTracks().front()->getLanes().empty())
        lane = mChunks[1]->getTracks().front()->getLanes().front();
    if (!lane) {
        Kit::Utils::error() << "SceneGame::init: the first generated chunk has no lane; the ship starts on the "
                               "start track"
                            << std::endl;
        // The fallback takes the start track's first lane; the start track is made with six lanes.
        lane = mChunks.front()->getTracks().front()->getLanes().front();
    }
    mPlayer = std::make_unique<Player>(lane, 0.0f);

    mPlayerControls[0] = std::make_shared<ControlPlayerKeyboard>(mPlayer.get());
    mPlayerControls[1] = std::make_shared<ControlPlayerMouse>(mPlayer.get());
    if (hooks().createPlayerControls)
        hooks().createPlayerControls(*this);
    createParticleSystems();
    if (hooks().sceneReady)
        hooks().sceneReady(*this);
}

void SceneGame::createEntityTypes()
{
    if (mResourceLoader) {
        // With a resource loader the free asteroid type is also created and set.
        EntityTypeTable::createEntityTypes(mLaneColors, *mResourceLoader);
        setFreeAsteroidType(EntityTypeTable::createFreeAsteroidType(*mResourceLoader));
    } else {
        EntityTypeTable::createEntityTypes(mLaneColors);
    }
    // Copies every registered entity type, including ones registered elsewhere.
    for (const auto& entry : *Kit::Resource::NameManager<EntityType>::the())
        mEntityTypes.push_back(entry.second);
}

void SceneGame::initLuaScene()
{
    // The start chunk spans x from -100 to 0, and its track ends at (0, 500, 500) on the chunk's
    // upper x face.
    auto start = std::make_unique<Chunk>(this, glm::vec3(-100.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1000.0f, 1000.0f));
    Track* track = start->createTrack(startTrackValues(), 6, {0, 1, 2, 3, 4, 5}, false);
    // Marked as last track so the next chunk's generator can join it across the border.
    start->setLastTrack(track);

    GeneratorConfiguration configuration = generatorConfiguration(5, mLevel, false);
    // With a count of 0, the next beginChunk takes the level branch. Difficulty 5 becomes -2, the
    // level rises by one, a wormhole chunk is made and the period becomes 2.
    mChunksToLevel = 0;
    mDifficulty = 5;
    mLevelPeriod = 1;

    auto first = std::make_unique<Chunk>(this, glm::vec3(0.0f), glm::vec3(kChunkLength));
    first->setLinkedChunk(start.get());
    // The first chunk gets its entities at once.
    fillChunk(*first, configuration, true);

    // The chunks are released only after filling. From here on mChunks owns them as raw pointers,
    // which dropFrontChunk and destroyWorld free.
    mChunks.push_back(start.release());
    mChunks.push_back(first.release());
}

bool SceneGame::fillChunk(Chunk& chunk, GeneratorConfiguration& configuration, bool entities)
{
    // A custom filler replaces the generator and is taken to have made the entities, so
    // advanceChunk will not generate them again.
    if (mChunkFiller) {
        mChunkFiller(chunk, configuration);
        return true;
    }
    TrackGenerator generator(configuration);
    return generator.fillChunk(chunk, entities);
}

void SceneGame::createParticleSystems()
{
    if (hooks().initParticleSystems)
        hooks().initParticleSystems();
    auto make = [](const ParticleSystemSetup& setup) -> std::unique_ptr<ParticleEmitter> {
        return hooks().createParticleSystem ? hooks().createParticleSystem(setup) : nullptr;
    };
    for (const ParticleSystemSetup& setup : ParticleSystemSetup::worldSpace())
        mParticleSystems.push_back(make(setup));
    for (const ParticleSystemSetup& setup : ParticleSystemSetup::cameraSpace())
        mCameraParticleSystems.push_back(make(setup));
}

GeneratorConfiguration SceneGame::generatorConfiguration(int difficulty, int level, bool wormholeChunk) const
{
    GeneratorConfiguration configuration;
    configuration.mSeed = mSeed;
    configuration.mMinSubchunkLength = 150;
    configuration.mSubchunkCount = 5;
    configuration.mDifficulty = difficulty;
    // A negative level becomes 0.
    configuration.mLevel = static_cast<std::uint32_t>(std::max(level, 0));
    configuration.mLanesPerTrack = mLanesPerTrack;
    configuration.mWormholeChunk = wormholeChunk;
    return configuration;
}

void SceneGame::reset()
{
    // After reset: the first chunk has difficulty 10 at level 0. The second has 3 at level 1 and
    // is a wormhole chunk, with period 2. Then come 8 and 13, then 6 at level 2 with period 3, and
    // so on.
    mChunksToLevel = 1;
    mDifficulty = 5;
    mLevelPeriod = 1;
    mLevel = 0;
}

void SceneGame::createChunk()
{
    // Only one chunk may be unfinished at a time, since mUnfinished holds a single record; pending
    // work is finished first.
    finishChunk();
    beginChunk(false);
    finishChunk();
}

void SceneGame::beginChunk(bool laterEntities)
{
    if (mChunks.empty())
        return;
    Chunk* last = mChunks.back();
    // The new chunk starts at the previous chunk's maximum corner and reaches kChunkLength further
    // in x.
    const glm::vec3 min = last->getBoundsMax();
    auto chunk = std::make_unique<Chunk>(this, min, min + glm::vec3(kChunkLength, 0.0f, 0.0f));
    chunk->setLinkedChunk(last);

    GeneratorConfiguration configuration;
    // Either a chunk 5 harder at the current level, or a level change: 7 easier, a wormhole chunk,
    // and one more chunk in the next period.
    if (mChunksToLevel != 0) {
        mDifficulty += 5;
        configuration = generatorConfiguration(mDifficulty, mLevel, false);
        mChunksToLevel -= 1;
    } else {
        mDifficulty -= 7;
        mLevel += 1;
        configuration = generatorConfiguration(mDifficulty, mLevel, true);
        mLevelPeriod += 1;
        mChunksToLevel = mLevelPeriod;
    }

    // With laterEntities the entities are left for advanceChunk. hasEntities records whether they
    // already exist.
    const bool hasEntities = fillChunk(*chunk, configuration, !laterEntities);
    Chunk* added = chunk.release();
    mChunks.push_back(added);
    mUnfinished = UnfinishedChunk{added, last, configuration, hasEntities};
}

void SceneGame::advanceChunk()
{
    if (!mUnfinished)
        return;
    UnfinishedChunk& work = *mUnfinished;
    // An unfinished chunk takes at most two steps: first its entities, then the asteroid clearing.
    if (!work.hasEntities) {
        TrackGenerator generator(work.configuration);
        generator.generateEntities(*work.chunk);
        work.hasEntities = true;
        return;
    }

    // Both chunks are cleared, because tracks cross the border between them.
    clearAsteroidsInTracks(work.previous, this);
    clearAsteroidsInTracks(work.chunk, this);
    std::vector<Entity*> asteroids;
    // Background asteroids are collected first because deleteEntity changes mFreeEntities.
    for (Entity* entity : mFreeEntities)
        if (entity && entity->getEntityType() && entity->getEntityType()->colorCode == kBackgroundAsteroidCode)
            asteroids.push_back(entity);
    for (Entity* entity : asteroids)
        deleteEntity(entity, true);
    mUnfinished.reset();
}

void SceneGame::finishChunk()
{
    // This runs at most two steps.
    while (mUnfinished)
        advanceChunk();
}

Chunk* SceneGame::getPlayerChunk() const
{
    return mPlayer ? mPlayer->getChunk() : nullptr;
}

void SceneGame::updateChunks()
{
    finishChunk();
    Chunk* shipChunk = getPlayerChunk();
    if (!shipChunk || mChunks.empty())
        return;

    // The ids are compared as signed 64-bit values so that a ship ahead of the newest chunk gives
    // a negative gap instead of a wrapped one. A new chunk is made when the newest is 0 to 2
    // chunks ahead.
    const std::int64_t ahead =
        static_cast<std::int64_t>(mChunks.back()->getId()) - static_cast<std::int64_t>(shipChunk->getId());
    if (ahead >= 0 && ahead <= 2)
        createChunk();

    // At most one chunk is dropped per call, and never the chunk the ship is on.
    if (mChunks.size() > kMaxHeldChunks && mChunks.front() != shipChunk)
        dropFrontChunk();

    for (Chunk* chunk : mChunks)
        chunk->updateAnimationEntities();
    updateAnimationEntities();
}

void SceneGame::streamChunks()
{
    Chunk* shipChunk = getPlayerChunk();
    if (mUnfinished) {
        // Without a ship chunk the gap is 0, so the work is finished at once. An unfinished chunk
        // 1 or fewer ahead is also completed now; otherwise one step is done per call.
        const std::int64_t gap = shipChunk ? static_cast<std::int64_t>(mUnfinished->chunk->getId()) -
                                                 static_cast<std::int64_t>(shipChunk->getId())
                                           : 0;
        if (gap <= 1)
            finishChunk();
        else
            advanceChunk();
    } else if (shipChunk && !mChunks.empty()) {
        const std::int64_t ahead =
            static_cast<std::int64_t>(mChunks.back()->getId()) - static_cast<std::int64_t>(shipChunk->getId());
        // Each call does one of three things: a step, a new chunk or a drop.
        if (ahead >= 0 && ahead <= 2)
            beginChunk(true);
        else if (mChunks.size() > kMaxHeldChunks && mChunks.front() != shipChunk)
            dropFrontChunk();
    }
    if (!shipChunk || mChunks.empty())
        return;
    for (Chunk* chunk : mChunks)
        chunk->updateAnimationEntities();
    updateAnimationEntities();
}

void SceneGame::dropFrontChunk()
{
    Chunk* front = mChunks.front();
    // Outside references go before the generator record and before the chunk is deleted.
    releaseReferencesTo(front);
    TrackGenerator::releaseLastGeneratorTrack(*front);
    mChunks.pop_front();
    // The chunk is deleted when owned leaves scope.
    std::unique_ptr<Chunk> owned(front);
}

void SceneGame::releaseReferencesTo(Chunk* chunk)
{
    // A null track counts as not on the chunk.
    auto onChunk = [chunk](const Track* track) { return track && track->getChunk() == chunk; };

    // Bolts riding the chunk's tracks end with them.
    std::vector<Lightning*> kept;
    for (Lightning* bolt : mLightnings) {
        // A bolt touching either of its tracks on the chunk is deleted.
        if (bolt && (onChunk(bolt->getTrackA()) || onChunk(bolt->getTrackB())))
            std::unique_ptr<Lightning> owned(bolt);
        else
            kept.push_back(bolt);
    }
    mLightnings.swap(kept);

    // Lane entities owned elsewhere (rockets in flight, entities that moved on)
    // that still ride one of the chunk's lanes have nowhere left to go.
    const std::unordered_set<const Entity*> own(chunk->getAllEntities().begin(), chunk->getAllEntities().end());
    std::vector<Entity*> stranded;
    auto collect = [&](const std::vector<Entity*>& list) {
        for (Entity* entity : list) {
            const auto* laneEntity = dynamic_cast<const EntityLane*>(entity);
            // The find check keeps an entity listed in both mFreeEntities and mEntities from being
            // deleted twice.
            if (laneEntity && laneEntity->mLane && onChunk(laneEntity->mLane->getTrack()) && !own.count(entity) &&
                std::find(stranded.begin(), stranded.end(), entity) == stranded.end())
                stranded.push_back(entity);
        }
    };
    collect(mFreeEntities);
    collect(mEntities);
    for (Entity* entity : stranded)
        deleteEntity(entity, true);
}

void SceneGame::removeEntityFromChunks(Entity* entity)
{
    for (Chunk* chunk : mChunks)
        chunk->unregisterEntity(entity);
}

void SceneGame::updateAnimationEntities()
{
    if (!mPlayer)
        return;
    const glm::vec3 ship = mPlayer->getPositionVector();
    // Comparing squared distances avoids a square root.
    const float limit = kFreeEntityCullDistance * kFreeEntityCullDistance;
    std::vector<Entity*> far;
    for (Entity* entity : mFreeEntities) {
        // Lane entities are never culled by distance.
        if (!entity || isLaneEntity(entity))
            continue;
        const glm::vec3 d = entity->getPositionVector() - ship;
        if (glm::dot(d, d) > limit)
            far.push_back(entity);
    }
    for (Entity* entity : far)
        deleteEntity(entity, true);
}

void SceneGame::killAllLanesWithColor(unsigned int color)
{
    // An unfinished chunk gets its entities first, as if it had been made at once.
    finishChunk();
    // Loops over a copy, so the loop does not depend on changes to mLanes during deletion.
    const std::vector<Lane*> lanes = mLanes;
    for (Lane* lane : lanes) {
        if (lane->getColor() != color)
            continue;
        // The loop ends because unregisterEntity removes the front placement even when
        // deleteEntity has not.
        while (!lane->getEntities().empty()) {
            Entity* entity = lane->getEntities().front().first;
            deleteEntity(entity, true);
            // A placement no held chunk knew of goes too (the pointer is only compared).
            lane->unregisterEntity(entity);
        }
    }
    mLanes.erase(std::remove_if(mLanes.begin(), mLanes.end(),
                                [color](const Lane* lane) { return lane->getColor() == color; }),
                 mLanes.end());
}

void SceneGame::killGreenLanes()
{
    finishChunk();
    // The lanes leave the chunks first, then the scene's lane list goes, and only then are the
    // chunks' connections repaired.
    for (Chunk* chunk : mChunks)
        chunk->removeLanesWithColor(kGreen);
    killAllLanesWithColor(kGreen);
    for (Chunk* chunk : mChunks)
        chunk->fixConnections();
}

std::vector<Entity*> SceneGame::getVisibleItemsOfChunk(Chunk* chunk, int flag) const
{
    // A null chunk, or one without an octree, has nothing visible.
    if (!chunk || !chunk->getOctree())
        return {};
    return chunk->getOctree()->getVisibleItems(mCamera->getProjectionMatrix(), mCamera->getViewMatrix(), flag);
}

std::vector<Entity*> SceneGame::getVisibleItemsOfAllChunks(int flag) const
{
    std::vector<Entity*> items;
    const glm::mat4 projection = mCamera->getProjectionMatrix();
    const glm::mat4 view = mCamera->getViewMatrix();
    for (Chunk* chunk : mChunks) {
        if (!chunk->getOctree())
            continue;
        const std::vector<Entity*> visible = chunk->getOctree()->getVisibleItems(projection, view, flag);
        items.insert(items.end(), visible.begin(), visible.end());
    }
    // Free entities are appended without a visibility test.
    items.insert(items.end(), mFreeEntities.begin(), mFreeEntities.end());
    return items;
}

std::vector<Lane*> SceneGame::getVisibleLanesOfAllChunks() const
{
    std::vector<Lane*> lanes;
    const glm::mat4 projection = mCamera->getProjectionMatrix();
    const glm::mat4 view = mCamera->getViewMatrix();
    for (Chunk* chunk : mChunks) {
        // When a chunk's root node is visible, every lane of that chunk is returned.
        if (!chunk->getOctree() || !chunk->getOctree()->isRootNodeVisible(projection, view))
            continue;
        for (Track* track : chunk->getTracks())
            lanes.insert(lanes.end(), track->getLanes().begin(), track->getLanes().end());
    }
    return lanes;
}
