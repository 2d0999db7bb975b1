/*
 * Tests SceneGame end to end on scenes built by the fixture's makeScene: the start section and
 * first chunk after init, seeding, start-up hooks, the difficulty and level cadence, chunk
 * creation and dropping in updateChunks, culling and deletion of entities, visibility queries, and
 * cleanup when chunks or scenes go. SceneGame::hooks() is one shared table for every scene, so
 * each test that sets hooks relies on TearDown restoring the defaults. The ChunkStreaming fixture
 * installs seeded entity generation and resets Chunk::nextId, so that two courses flown
 * differently can be compared entity for entity. Streaming builds a chunk over several frames, and
 * the last tests check it ends identical to updateChunks building it at once.
 */
#include "SceneGameFixture.h"

#include "Kit/Scene/Camera.h"
#include "Scene/ControlPlayerKeyboard.h"
#include "Scene/ControlPlayerMouse.h"
#include "Scene/ParticleSystemSetup.h"
#include "Scene/TrackGenerator.h"
#include "World/EntityType.h"
#include "World/Lightning.h"
#include "World/ParticleEmitter.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <tuple>

using namespace SceneGameTest;

namespace {

// One entry per filled chunk, taken from the generator configuration: difficulty, level and
// whether it is the wormhole (level) chunk.
struct ChunkRecord {
    int difficulty;
    unsigned int level;
    bool levelChunk;
};

// Records the configuration of every chunk filled, then lays the straight course.
struct RecordingFiller {
    // Held through a shared pointer so the test's filler and any copy made when it is handed to
    // setChunkFiller append to one vector; the const call operator may push because constness
    // stops at the pointer.
    std::shared_ptr<std::vector<ChunkRecord>> records = std::make_shared<std::vector<ChunkRecord>>();
    void operator()(Chunk& chunk, GeneratorConfiguration& configuration) const
    {
        // Recorded before the course is laid, so the records follow the order in which the scene
        // asks for chunks.
        records->push_back({configuration.mDifficulty, configuration.mLevel, configuration.mWormholeChunk});
        layStraightCourse(chunk, configuration);
    }
};

class SceneGameTest : public SceneFixture
{
protected:
    // The hook table outlives every scene and test; restoring a default SceneGameHooks keeps
    // lambdas that capture a finished test's locals by reference from being called later.
    void TearDown() override { SceneGame::hooks() = SceneGameHooks(); }
};

} // namespace

// After init the scene holds exactly two chunks: the start section at x = -100 and the first
// generated chunk, linked to it and numbered one higher.
TEST_F(SceneGameTest, InitBuildsTheStartSectionAndPutsTheShipOnTheFirstGeneratedLane)
{
    auto scene = makeScene(7, true);
    ASSERT_EQ(scene->mChunks.size(), 2u);
    Chunk* start = scene->mChunks[0];
    Chunk* first = scene->mChunks[1];
    EXPECT_EQ(start->getBoundsMin(), glm::vec3(-100, 0, 0));
    EXPECT_EQ(first->getLinkedChunk(), start);
    EXPECT_EQ(first->getId(), start->getId() + 1);

    ASSERT_EQ(start->getTracks().size(), 1u);
    Track* startTrack = start->getTracks().front();
    EXPECT_EQ(start->getLastTrack(), startTrack);
    EXPECT_FALSE(startTrack->isConnector());
    // Six lanes, the same count as mLanesPerTrack checked further down.
    ASSERT_EQ(startTrack->getLanes().size(), 6u);

    // The keyboard and mouse controls steer this scene's Player; the third slot stays empty.
    auto keyboardControl = std::dynamic_pointer_cast<ControlPlayerKeyboard>(scene->mPlayerControls[0]);
    auto mouseControl = std::dynamic_pointer_cast<ControlPlayerMouse>(scene->mPlayerControls[1]);
    ASSERT_TRUE(keyboardControl && mouseControl);
    EXPECT_EQ(keyboardControl->mPlayer, scene->mPlayer.get());
    EXPECT_EQ(mouseControl->mPlayer, scene->mPlayer.get());
    // An empty third slot tests false, as a null shared pointer does.
    EXPECT_FALSE(scene->mPlayerControls[2]);

    // The lane list: the start track's six lanes, then the generated tracks' lanes in order.
    std::vector<Lane*> expected(startTrack->getLanes().begin(), startTrack->getLanes().end());
    for (Track* track : first->getTracks())
        expected.insert(expected.end(), track->getLanes().begin(), track->getLanes().end());
    // Compared as whole vectors, so both membership and order of mLanes are checked.
    EXPECT_EQ(scene->mLanes, expected);

    ASSERT_TRUE(scene->mPlayer);
    Lane* shipLane = scene->mPlayer->getPositionLane();
    // The ship starts at delta 0 on the first lane (colour 0) of the first generated track, not on
    // the start track.
    EXPECT_EQ(shipLane, first->getTracks().front()->getLanes().front());
    EXPECT_EQ(shipLane->getColor(), 0u);
    EXPECT_EQ(scene->mPlayer->mDelta, 0.0f);
    EXPECT_EQ(scene->mPlayer->getChunk(), first);

    // After init the counters read (0, 5, 1, 0); after reset mChunksToLevel becomes 1 while the
    // rest stay the same, as the cadence test shows.
    EXPECT_EQ(std::make_tuple(scene->mChunksToLevel, scene->mDifficulty, scene->mLevelPeriod, scene->mLevel),
              std::make_tuple(0, 5, 1, 0));
    EXPECT_EQ(scene->mLanesPerTrack, 6u);
    ASSERT_EQ(scene->mLaneColors.size(), 6u);
    EXPECT_EQ(scene->mLaneColors[1], glm::vec4(0.9f, 0.5f, 0.05f, 1.0f));
    EXPECT_EQ(scene->mLaneColors[3], glm::vec4(0.05f, 1.0f, 0.15f, 1.0f));
    // Five scene systems and three camera systems: eight in all, matching the eight setups per
    // scene the hook test records.
    EXPECT_EQ(scene->mParticleSystems.size(), 5u);
    EXPECT_EQ(scene->mCameraParticleSystems.size(), 3u);
    // mSelf is a weak pointer back to the owning shared pointer; lock() returns that same pointer.
    EXPECT_EQ(scene->mSelf.lock(), scene);
}

// Two scenes built with the same argument draw the same seed, and the seed lies in [0, 32768).
TEST_F(SceneGameTest, ConstructionGivesTheKitCameraAndADrawnSeed)
{
    SceneGame a(11);
    SceneGame b(11);
    EXPECT_EQ(a.mSeed, b.mSeed);
    EXPECT_GE(a.mSeed, 0);
    EXPECT_LT(a.mSeed, 32768);
    auto camera = a.getCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getWidth(), 800);
    EXPECT_EQ(camera->getHeight(), 600);
    // The camera comes at 800 by 600, placed at (3, 2, 3).
    EXPECT_EQ(camera->getPosition(), glm::vec3(3, 2, 3));
    EXPECT_FALSE(a.mPlayer);
    EXPECT_FALSE(a.mShowCoordinates);
    EXPECT_EQ(a.mTime, 0.0f);
    // Without a Player, streaming does nothing.
    a.updateChunks();
    EXPECT_TRUE(a.mChunks.empty());
}

TEST_F(SceneGameTest, StartUpHooksGetTheParticleSetupsAndTheScene)
{
    // An emitter whose emitLine does nothing, so the createParticleSystem hook can return a real
    // object without any drawing.
    struct Emitter : ParticleEmitter {
        void emitLine(int, const glm::vec3&, const glm::vec3&, float, float, float, float, const glm::vec3&) override
        {
        }
    };
    std::vector<ParticleSystemSetup> made;
    int initialised = 0;
    std::vector<SceneGame*> ready;
    std::vector<SceneGame*> gone;
    SceneGame::hooks().initParticleSystems = [&] {
        // Runs once per scene before that scene's eight systems: at the first scene's call made is
        // empty, at the second's it holds 8, so both sizes are multiples of 8.
        EXPECT_EQ(made.size() % 8, 0u) << "prepared before a scene's first system";
        ++initialised;
    };
    SceneGame::hooks().createParticleSystem = [&](const ParticleSystemSetup& setup) {
        made.push_back(setup);
        return std::make_unique<Emitter>();
    };
    SceneGame::hooks().sceneReady = [&](SceneGame& scene) { ready.push_back(&scene); };
    SceneGame::hooks().sceneGone = [&](SceneGame& scene) { gone.push_back(&scene); };
    // Checks the order inside init: the player exists before the controls are made.
    SceneGame::hooks().createPlayerControls = [&](SceneGame& scene) {
        EXPECT_TRUE(scene.mPlayer) << "the controls are made for the Player";
    };

    auto first = makeScene();
    auto second = makeScene();
    EXPECT_EQ(initialised, 2);
    // Two scenes times eight setups each gives 16 records; index 2 to 7 belong to the first scene.
    ASSERT_EQ(made.size(), 16u);
    EXPECT_EQ(made[2].picture, "particleStarSmileSoft.png");
    EXPECT_EQ(made[3].colorType, 1);
    EXPECT_EQ(made[3].color, glm::vec3(1.0f, 0.3f, 0.7f));
    EXPECT_EQ(made[3].picture, "particle2.png");
    EXPECT_EQ(made[4].picture, "particleStarSadSoft.png");
    EXPECT_EQ(made[5].picture, "triangleShape.png");
    EXPECT_EQ(made[6].picture, "particle1.png");
    EXPECT_EQ(made[7].color, glm::vec3(-1.0f));
    for (const auto& setup : made)
        EXPECT_EQ(setup.maxParticles, 10000);
    EXPECT_TRUE(first->mParticleSystems[0]);
    // The later scene takes the combo manager's pointer over.
    EXPECT_EQ(ready, (std::vector<SceneGame*>{first.get(), second.get()}));
    SceneGame* firstAddress = first.get();
    // Destroying only the first scene reports it through sceneGone; the second is still alive, so
    // gone holds one address.
    first.reset();
    EXPECT_EQ(gone, std::vector<SceneGame*>{firstAddress});
}

TEST_F(SceneGameTest, ChunksFollowTheDifficultyAndLevelCadenceAfterReset)
{
    RecordingFiller filler;
    auto scene = makeScene();
    scene->setChunkFiller(filler);
    scene->reset();
    EXPECT_EQ(std::make_tuple(scene->mChunksToLevel, scene->mDifficulty, scene->mLevelPeriod, scene->mLevel),
              std::make_tuple(1, 5, 1, 0));

    // Each ordinary chunk is 5 harder than the chunk before it and each level chunk 7 easier,
    // while the level rises by one at every level chunk; the run of ordinary chunks before a level
    // chunk grows 1, 2, 3, 4, e.g. 21 then 14 at level 3, then 19, 24, 29, 34.
    const std::vector<ChunkRecord> expected = {
        {10, 0, false}, {3, 1, true},  {8, 1, false},  {13, 1, false}, {6, 2, true},   {11, 2, false},
        {16, 2, false}, {21, 2, false}, {14, 3, true}, {19, 3, false}, {24, 3, false}, {29, 3, false},
        {34, 3, false}, {27, 4, true},  {32, 4, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        scene->createChunk();
        // After the second chunk, which is the first level chunk, the scene reports level 1.
        if (i == 1) {
            EXPECT_EQ(scene->getLevel(), 1u);
        }
    }
    // One record per createChunk call, so the filler was called exactly once per chunk.
    ASSERT_EQ(filler.records->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*filler.records)[i].difficulty, expected[i].difficulty);
        EXPECT_EQ((*filler.records)[i].level, expected[i].level);
        EXPECT_EQ((*filler.records)[i].levelChunk, expected[i].levelChunk);
    }
    // A run of eight more ordinary chunks lies between the level chunks 5 and 6.
    EXPECT_EQ(scene->getLevel(), 4u);

    // Each new chunk continues where the last one ends, linked to it.
    for (std::size_t i = 2; i < scene->mChunks.size(); ++i) {
        EXPECT_EQ(scene->mChunks[i]->getLinkedChunk(), scene->mChunks[i - 1]);
        EXPECT_EQ(scene->mChunks[i]->getBoundsMin().x, scene->mChunks[i - 1]->getBoundsMax().x);
    }
}

// makeScene leaves two chunks with the ship on the last, so zero, one and then two chunks lie
// ahead over the three frames, and each frame adds one; with five held, three lie ahead and
// nothing is made.
TEST_F(SceneGameTest, UpdateCreatesAChunkWhileFewerThanThreeLieAhead)
{
    auto scene = makeScene();
    // The ship on the last chunk: one chunk per frame until three lie ahead.
    for (std::size_t frame = 0; frame < 3; ++frame) {
        const std::size_t before = scene->mChunks.size();
        scene->updateChunks();
        EXPECT_EQ(scene->mChunks.size(), before + 1) << "frame " << frame;
    }
    scene->updateChunks();
    EXPECT_EQ(scene->mChunks.size(), 5u) << "three ahead: none is made";

    // Two ahead again once the ship has moved on.
    moveShipTo(*scene, scene->mChunks[2]);
    scene->updateChunks();
    EXPECT_EQ(scene->mChunks.size(), 6u);
}

// Eight chunks with the ship on the front: no drop, since the ship is still on it, and no
// creation, since seven lie ahead.
TEST_F(SceneGameTest, TheFrontChunkGoesOnlyWhenMoreThanSevenAreHeldAndTheShipHasLeftIt)
{
    auto scene = makeScene();
    moveShipTo(*scene, scene->mChunks.front());
    while (scene->mChunks.size() < 8)
        scene->createChunk();
    Chunk* front = scene->mChunks.front();
    scene->updateChunks();
    EXPECT_EQ(scene->mChunks.size(), 8u);
    EXPECT_EQ(scene->mChunks.front(), front) << "the ship is still on the front chunk";

    // Ship on index 1, then a ninth chunk: updateChunks now drops exactly one chunk, which leaves
    // the ship's chunk at the front.
    moveShipTo(*scene, scene->mChunks[1]);
    scene->createChunk();
    ASSERT_EQ(scene->mChunks.size(), 9u);
    scene->updateChunks();
    EXPECT_EQ(scene->mChunks.size(), 8u) << "one chunk dropped per frame";
    EXPECT_EQ(scene->mChunks.front(), scene->getPlayerChunk());
    // Eight chunks but the front is the ship's, so this frame drops none.
    scene->updateChunks();
    EXPECT_EQ(scene->mChunks.size(), 8u) << "never the ship's chunk";

    // The lane list holds exactly the lanes of the held chunks' tracks.
    std::vector<Lane*> lanes;
    for (Chunk* chunk : scene->mChunks)
        for (Track* track : chunk->getTracks())
            lanes.insert(lanes.end(), track->getLanes().begin(), track->getLanes().end());
    // Dropping a chunk also takes its lanes out of mLanes, leaving the held chunks' lanes in chunk
    // order.
    EXPECT_EQ(scene->mLanes, lanes);
    // So do the entity lists.
    std::size_t entities = 0;
    for (Chunk* chunk : scene->mChunks)
        entities += chunk->getAllEntities().size();
    EXPECT_EQ(scene->mEntities.size(), entities);
}

// Free entities are culled by distance from the ship: 999 along an axis is kept, 1001 is dropped,
// and (600, 600, 600) is about 1039 away, dropped though no single axis reaches 1000, so the
// test's cut falls between 999 and 1001 of straight-line distance.
TEST_F(SceneGameTest, FarFreeEntitiesAreCulledButLaneEntitiesNever)
{
    auto scene = makeScene();
    const glm::vec3 ship = scene->mPlayer->getPositionVector();
    struct Case {
        glm::vec3 offset;
        bool kept;
    };
    const std::vector<Case> cases = {{{999, 0, 0}, true}, {{1001, 0, 0}, false}, {{0, -999, 0}, true},
                                     {{0, 0, 1001}, false}, {{600, 600, 600}, false}};
    // Counting live CountedEntity objects shows that culled entities are deleted, not just
    // unlisted.
    const int before = CountedEntity::alive;
    std::vector<Entity*> made;
    for (const Case& c : cases) {
        made.push_back(new CountedEntity(ship + c.offset));
        scene->mFreeEntities.push_back(made.back());
    }
    Lane* lane = scene->mPlayer->getPositionLane();
    // A lane entity 5000 away must survive the cull, however far it is.
    auto* rocket = new CountedLaneEntity(lane, 0.0f);
    rocket->setPositionMatrix(CountedEntity::translation(ship + glm::vec3(5000, 0, 0)));
    scene->mFreeEntities.push_back(rocket);

    scene->updateAnimationEntities();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool present = std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), made[i]) != 0;
        EXPECT_EQ(present, cases[i].kept) << i;
    }
    // Five made, three culled: two remain alive.
    EXPECT_EQ(CountedEntity::alive - before, 2);
    EXPECT_EQ(std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), rocket), 1);
}

TEST_F(SceneGameTest, DeleteEntityLeavesChunkListsOnlyWhenAsked)
{
    auto scene = makeScene();
    Chunk* chunk = scene->mChunks[1];
    ASSERT_GE(chunk->getAllEntities().size(), 2u);
    Entity* first = chunk->getAllEntities()[0];
    Entity* second = chunk->getAllEntities()[1];

    // With true the entity leaves its chunk's list, the scene's list and every lane's placements.
    scene->deleteEntity(second, true);
    EXPECT_EQ(std::count(chunk->getAllEntities().begin(), chunk->getAllEntities().end(), second), 0);
    EXPECT_EQ(std::count(scene->mEntities.begin(), scene->mEntities.end(), second), 0);
    for (Lane* lane : scene->mLanes)
        for (const auto& placement : lane->getEntities())
            EXPECT_NE(placement.first, second);

    // unregisterEntity only leaves the scene's lists; removeEntityFromChunks the chunks'.
    scene->unregisterEntity(first);
    EXPECT_EQ(std::count(scene->mEntities.begin(), scene->mEntities.end(), first), 0);
    EXPECT_EQ(std::count(scene->mColliders.begin(), scene->mColliders.end(), first), 0);
    EXPECT_EQ(std::count(chunk->getAllEntities().begin(), chunk->getAllEntities().end(), first), 1);
    // removeEntityFromChunks is the step that takes it out of the chunk, after unregisterEntity
    // took it out of the scene.
    scene->removeEntityFromChunks(first);
    EXPECT_EQ(std::count(chunk->getAllEntities().begin(), chunk->getAllEntities().end(), first), 0);
    // Already out of every chunk list, so false is enough when deleting it.
    scene->deleteEntity(first, false);

    // A null entity changes nothing.
    const std::size_t count = scene->mEntities.size();
    // A null entity leaves the lists unchanged.
    scene->deleteEntity(nullptr, true);
    EXPECT_EQ(scene->mEntities.size(), count);
}

TEST_F(SceneGameTest, NewChunksClearFreeBackgroundAsteroids)
{
    auto scene = makeScene();
    // Finds the entity type with colour code 10, which the assertion below calls the background
    // asteroid.
    EntityType* asteroid = nullptr;
    for (Entity* entity : scene->mEntities)
        if (entity->getEntityType() && entity->getEntityType()->colorCode == 10)
            asteroid = entity->getEntityType();
    ASSERT_TRUE(asteroid) << "the course places a background asteroid";
    glm::mat4 near(1.0f);
    near[3] = glm::vec4(scene->mPlayer->getPositionVector(), 1.0f);
    // A free asteroid at the ship's position must go when a new chunk is made; the CountedEntity
    // at the same spot, not of that type, must stay.
    auto* free = new Entity(asteroid, near);
    scene->mFreeEntities.push_back(free);
    auto* other = new CountedEntity(scene->mPlayer->getPositionVector());
    scene->mFreeEntities.push_back(other);
    scene->createChunk();
    EXPECT_EQ(std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), free), 0);
    EXPECT_EQ(std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), other), 1);
}

TEST_F(SceneGameTest, VisibleItemsEndWithEveryFreeEntity)
{
    auto scene = makeScene();
    auto camera = scene->getCamera();
    // Camera a little behind the ship, looking forward along the course, so the course's items are
    // in view.
    camera->setPosition(scene->mPlayer->getPositionVector() + glm::vec3(-10, 2, 0));
    camera->setTarget(scene->mPlayer->getPositionVector() + glm::vec3(100, 0, 0));
    camera->updateLocalCoordinateSystemByTarget();

    // Behind the camera, yet listed.
    auto* behind = new CountedEntity(camera->getPosition() - glm::vec3(200, 0, 0));
    scene->mFreeEntities.push_back(behind);
    // Free entities are appended after the chunks' visible items regardless of the camera, so the
    // one behind it still comes last.
    const std::vector<Entity*> items = scene->getVisibleItemsOfAllChunks(0);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), behind);
    EXPECT_GT(items.size(), 1u) << "the items ahead on the course are in view";

    // A null chunk yields no items.
    EXPECT_TRUE(scene->getVisibleItemsOfChunk(nullptr, 0).empty());
    const std::vector<Lane*> lanes = scene->getVisibleLanesOfAllChunks();
    EXPECT_NE(std::find(lanes.begin(), lanes.end(), scene->mPlayer->getPositionLane()), lanes.end());

    // Looking away from the course, no chunk's lanes are drawn.
    camera->setPosition(glm::vec3(0, 5000, 500));
    camera->setTarget(glm::vec3(0, 10000, 500));
    camera->updateLocalCoordinateSystemByTarget(glm::vec3(1, 0, 0));
    EXPECT_TRUE(scene->getVisibleLanesOfAllChunks().empty());
}

TEST_F(SceneGameTest, DroppingAChunkEndsTheBoltsAndRocketsThatRideItsTracks)
{
    auto scene = makeScene();
    // The front chunk holds the start track; one bolt joins it to the ship's track while the other
    // is placed by position only.
    Chunk* doomed = scene->mChunks.front();
    Track* startTrack = doomed->getTracks().front();
    Track* shipTrack = scene->mPlayer->getPositionLane()->getTrack();
    scene->mLightnings.push_back(new Lightning(startTrack, glm::vec4(0, 1, 0, 0.5f), shipTrack, glm::vec4(0)));
    auto* keptBolt = new Lightning(glm::vec3(0), glm::vec3(1), 1.0f);
    scene->mLightnings.push_back(keptBolt);

    const int before = CountedLaneEntity::alive;
    // stranded rides the doomed start track and sits in the free, entity and moving lists; flying
    // rides the ship's lane.
    auto* stranded = new CountedLaneEntity(startTrack->getLanes()[2], 0.5f);
    scene->mFreeEntities.push_back(stranded);
    scene->mEntities.push_back(stranded);
    scene->mMovingEntities.push_back(stranded);
    auto* flying = new CountedLaneEntity(scene->mPlayer->getPositionLane(), 0.5f);
    scene->mFreeEntities.push_back(flying);

    // Ship off the front chunk, nine chunks held, ship on index 5: one updateChunks drops the
    // front chunk.
    moveShipTo(*scene, scene->mChunks[1]);
    while (scene->mChunks.size() < 9)
        scene->createChunk();
    moveShipTo(*scene, scene->mChunks[5]);
    scene->updateChunks();
    ASSERT_NE(scene->mChunks.front(), doomed);

    // Only the bolt tied to a track of the dropped chunk is removed.
    EXPECT_EQ(scene->mLightnings, std::vector<Lightning*>{keptBolt});
    // Two lane entities were made and one remains alive, so the stranded one was deleted and
    // flying kept.
    EXPECT_EQ(CountedLaneEntity::alive - before, 1);
    EXPECT_EQ(std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), flying), 1);
    // The stranded entity was the only moving one, so the moving list is left empty.
    EXPECT_TRUE(scene->mMovingEntities.empty());
}

// Bolts and free entities handed to the scene, including one free lane entity, are freed with it:
// both live counts return to their values before the scene.
TEST_F(SceneGameTest, TheSceneFreesItsBoltsAndEntitiesWhenItGoes)
{
    const int entitiesBefore = CountedEntity::alive;
    const int laneEntitiesBefore = CountedLaneEntity::alive;
    {
        auto scene = makeScene();
        scene->mLightnings.push_back(new Lightning(glm::vec3(0), glm::vec3(1), 1.0f));
        scene->mFreeEntities.push_back(new CountedEntity(glm::vec3(0)));
        scene->mFreeEntities.push_back(new CountedLaneEntity(scene->mPlayer->getPositionLane(), 0.2f));
        scene->createChunk();
    }
    EXPECT_EQ(CountedEntity::alive, entitiesBefore);
    EXPECT_EQ(CountedLaneEntity::alive, laneEntitiesBefore);
}

// Killing colour 1 deletes the entities placed on those lanes, takes the lanes out of mLanes, and
// shrinks mEntities by exactly the number of entities gathered from them.
TEST_F(SceneGameTest, KillingALaneColourDeletesItsEntitiesAndDropsItsLanes)
{
    auto scene = makeScene();
    // The straight course puts an item on lane 1 (orange) of every track.
    std::vector<Entity*> onOrange;
    for (Lane* lane : scene->mLanes)
        if (lane->getColor() == 1)
            for (const auto& placement : lane->getEntities())
                onOrange.push_back(placement.first);
    ASSERT_FALSE(onOrange.empty());
    const std::size_t entities = scene->mEntities.size();
    scene->killAllLanesWithColor(1);
    for (Lane* lane : scene->mLanes)
        EXPECT_NE(lane->getColor(), 1u);
    EXPECT_EQ(scene->mEntities.size(), entities - onOrange.size());

    // Green is colour 3; killGreenLanes removes those lanes from every track of every held chunk,
    // not only from mLanes.
    scene->killGreenLanes();
    for (Chunk* chunk : scene->mChunks)
        for (Track* track : chunk->getTracks())
            for (Lane* lane : track->getLanes())
                EXPECT_NE(lane->getColor(), 3u);
}

// Building a second scene gives its player a different entity type, while the first scene's type
// stays valid and still usable for making chunks.
TEST_F(SceneGameTest, AnEarlierSceneKeepsItsEntityTypesWhenALaterOneRegistersNewOnes)
{
    auto first = makeScene();
    EntityType* type = first->mPlayer->getEntityType();
    ASSERT_TRUE(type);
    auto second = makeScene();
    EXPECT_NE(second->mPlayer->getEntityType(), type);
    // Still alive: reading it is fine under the address sanitizer.
    EXPECT_FLOAT_EQ(type->collisionRadius, first->mPlayer->getEntityType()->collisionRadius);
    first->createChunk();
    first.reset();
}

namespace {

// What a course holds: its chunks, their tracks and where their entities are.
struct CourseShape {
    // Chunk ids, in the scene's order.
    std::vector<unsigned int> chunks;
    // The number of tracks in each chunk.
    std::vector<std::size_t> tracks;
    // Every entity's position, chunk by chunk, in each chunk's own order.
    std::vector<std::vector<glm::vec3>> places;
    // The total size of the scene's lane list.
    std::size_t lanes = 0;
};

// Reads the chunks in mChunks order, so comparing two shapes also compares chunk order.
CourseShape shapeOf(const SceneGame& scene)
{
    CourseShape shape;
    for (Chunk* chunk : scene.mChunks) {
        shape.chunks.push_back(chunk->getId());
        shape.tracks.push_back(chunk->getTracks().size());
        shape.places.emplace_back();
        for (Entity* entity : chunk->getAllEntities())
            shape.places.back().push_back(entity->getPositionVector());
    }
    shape.lanes = scene.mLanes.size();
    return shape;
}

class ChunkStreaming : public SceneGameTest
{
protected:
    // Installs the seeded entity generator so generated chunks carry entities; TearDown removes it
    // before the base TearDown, the reverse of this order.
    void SetUp() override
    {
        SceneGameTest::SetUp();
        TrackGenerator::setEntityGeneration(placeSeededEntities);
    }
    void TearDown() override
    {
        TrackGenerator::setEntityGeneration(nullptr);
        SceneGameTest::TearDown();
    }

    // A generated course of five chunks with the ship two chunks before the
    // newest, so the next frame starts a chunk.
    static std::shared_ptr<SceneGame> generatedCourse()
    {
        // The chunk ids seed the course: every scene here starts from the same.
        Chunk::nextId = 0;
        // Reset, five chunks, ship on index 2: two chunks lie ahead, so the first streaming frame
        // begins a sixth.
        auto scene = makeScene(5, true);
        scene->reset();
        while (scene->mChunks.size() < 5)
            scene->createChunk();
        moveShipTo(*scene, scene->mChunks[2]);
        return scene;
    }

    // Looks the chunk up by id; FAIL() records a fatal failure and returns from this void function
    // when no held chunk has that id.
    static void moveShipToChunk(SceneGame& scene, unsigned int id)
    {
        for (Chunk* chunk : scene.mChunks)
            if (chunk->getId() == id)
                return moveShipTo(scene, chunk);
        FAIL() << "no chunk " << id;
    }
};

} // namespace

// The chunk appears with its tracks; its entities follow a frame later and the
// asteroid clearing a frame after that. Flown the same way, the course is the
// one made all at once, entity for entity, and the front chunk goes in a
// frame of its own.
TEST_F(ChunkStreaming, AChunkIsSpreadOverFramesAndComesOutAsIfMadeAtOnce)
{
    // Streamed one frame at a time: tracks first, entities on the second frame, asteroid clearing
    // on the third, after which no chunk is unfinished.
    auto scene = generatedCourse();
    Chunk* newest = nullptr;
    scene->streamChunks();
    ASSERT_EQ(scene->mChunks.size(), 6u);
    newest = scene->mChunks.back();
    EXPECT_FALSE(newest->getTracks().empty());
    EXPECT_TRUE(newest->getAllEntities().empty()) << "the entities wait for the next frame";
    EXPECT_TRUE(scene->hasUnfinishedChunk());
    scene->streamChunks();
    EXPECT_EQ(scene->mChunks.size(), 6u);
    EXPECT_FALSE(newest->getAllEntities().empty());
    EXPECT_TRUE(scene->hasUnfinishedChunk()) << "the asteroid clearing is left";
    scene->streamChunks();
    EXPECT_FALSE(scene->hasUnfinishedChunk());
    scene.reset();

    // Ten chunks of flight, chunk by chunk: updating at once, or streaming
    // for a few frames per chunk flown.
    const auto fly = [this](bool streaming) {
        auto course = generatedCourse();
        const unsigned int first = course->mChunks[2]->getId();
        for (unsigned int hop = 0; hop < 10; ++hop) {
            moveShipToChunk(*course, first + hop);
            // Six streaming frames per hop leave room for a new chunk's three stages and the
            // separate frame in which the front chunk is dropped.
            for (int frame = 0; frame < (streaming ? 6 : 1); ++frame)
                streaming ? course->streamChunks() : course->updateChunks();
        }
        EXPECT_FALSE(course->hasUnfinishedChunk());
        return shapeOf(*course);
    };
    const CourseShape atOnce = fly(false);
    const CourseShape spread = fly(true);
    EXPECT_EQ(spread.chunks, atOnce.chunks);
    // The streamed course never holds more than one chunk beyond kMaxHeldChunks.
    EXPECT_LE(spread.chunks.size(), SceneGame::kMaxHeldChunks + 1);
    EXPECT_EQ(spread.tracks, atOnce.tracks);
    EXPECT_EQ(spread.places, atOnce.places);
    EXPECT_EQ(spread.lanes, atOnce.lanes);
}

// The ship never meets a chunk without its entities, and whatever changes the
// course or makes chunks at once finishes the unfinished one first.
TEST_F(ChunkStreaming, AnUnfinishedChunkIsFinishedAtOnceWhenItMatters)
{
    struct Case {
        const char* what;
        std::function<void(SceneGame&)> act;
    };
    const std::vector<Case> cases = {
        {"the ship one chunk before it",
         [](SceneGame& s) {
             // The ship on index 4, right before the unfinished newest chunk.
             moveShipTo(s, s.mChunks[s.mChunks.size() - 2]);
             s.streamChunks();
         }},
        {"the ship without a lane",
         [](SceneGame& s) {
             // With no lane the ship has no known position, which must not leave the chunk half
             // built.
             s.mPlayer->mLane = nullptr;
             s.streamChunks();
         }},
        {"the update that makes chunks at once", [](SceneGame& s) { s.updateChunks(); }},
        {"a chunk made at once", [](SceneGame& s) { s.createChunk(); }},
        {"the green lanes removed", [](SceneGame& s) { s.killGreenLanes(); }},
        {"a lane colour removed", [](SceneGame& s) { s.killAllLanesWithColor(1); }},
    };
    // Each case starts from a fresh course streamed one frame, so the newest chunk has its tracks
    // but no entities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = generatedCourse();
        scene->streamChunks();
        ASSERT_TRUE(scene->hasUnfinishedChunk());
        // Index 5 is the chunk just begun, since the course held five before that frame.
        Chunk* unfinished = scene->mChunks[5];
        ASSERT_TRUE(unfinished->getAllEntities().empty());
        c.act(*scene);
        EXPECT_FALSE(scene->hasUnfinishedChunk());
        // Whatever the action, the chunk ends finished and holds its entities.
        EXPECT_FALSE(unfinished->getAllEntities().empty());
    }
}
