// Whole combos against a scene without models: the row and its time limit,
// matching and wrong pickups with their sounds, completion with the reward
// script, time-out, the wormhole pause, more time, and resets at any moment.
#include "CapturedStdout.h"
#include "LuaTestSupport.h"
#include "SceneGameFixture.h"

#include "Combo/ComboManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "World/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records each model and texture name asked for and returns null, so the manager registers its
// display types without reading any file.
class NoDisplayFiles : public WorldObjectsTest::NoFilesLoader
{
public:
    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) override
    {
        models.push_back(file);
        return nullptr;
    }
    EntityType::ConstTexturePtr loadTexture(const std::string& file) override
    {
        textures.push_back(file);
        return nullptr;
    }
    std::vector<std::string> models;
    std::vector<std::string> textures;
};

// One recorded explosion with its arguments, plus whether useDefaultColor had been called by then.
struct Burst
{
    int count;
    glm::vec3 position;
    float speed, w, lifeBase, lifeRange;
    bool defaultColor;
};

// Takes the scene's camera particle slot so the tests can see the reward's burst; line emissions
// are dropped.
class RecordingEmitter : public ParticleEmitter
{
public:
    void emitLine(int, const glm::vec3&, const glm::vec3&, float, float, float, float, const glm::vec3&) override {}
    void emitExplosion(int count, const glm::vec3& position, float speed, float w, float lifeBase, float lifeRange,
                       const glm::vec3&) override
    {
        bursts.push_back({count, position, speed, w, lifeBase, lifeRange, defaultColor});
    }
    void useDefaultColor() override { defaultColor = true; }
    // Set by useDefaultColor and never cleared, so each later burst records true too.
    bool defaultColor = false;
    std::vector<Burst> bursts;
};

// Indexed by lane colour index; item() expects the type at index c to report colour code c + 1.
const char* const kItemNames[6] = {"ItemRed", "ItemOrange", "ItemYellow", "ItemGreen", "ItemBlue", "ItemPurple"};
// SetUp writes one script per name, so whichever reward the manager draws runs known code.
const char* const kRewardScripts[] = {"PickupItemRocket.lua", "PickupItemLife.lua", "PickupItemRainbow.lua",
                                      "PickupItemShield.lua", "PickupItemCoin.lua"};

class ComboRun : public SceneGameTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene = makeScene();
        lua = std::make_unique<LuaSystem>();
        folder = std::make_unique<LuaTest::ScriptFolder>();
        // Every reward reports what it sees and starts the next combo at once.
        for (const char* script : kRewardScripts)
            folder->write(script, "function main()\n"
                                  "  state:showMessage(string.format('player %s entity %s scene %s',\n"
                                  "    tostring(player ~= nil), tostring(entity), tostring(scene)), 1)\n"
                                  "  SLB.ComboManager.activate()\n"
                                  "end\n");
        // The manager is built with the recording loader, so the display types it registers here
        // are what the first test reads back from loader.
        combo = std::make_shared<ComboManager>(loader);
        combo->setScene(scene.get());
        combo->setGame(&state);
        combo->setSoundPlayer([this](const std::string& file, float pitch) { sounds.emplace_back(file, pitch); });
        // Scripts calling SLB.ComboManager reach this fixture's manager through this lambda.
        LuaComboManager::setSource([this] { return combo; });
        auto emitter = std::make_unique<RecordingEmitter>();
        burst = emitter.get();
        // Makes sure a first slot exists; the scene then owns the emitter, and burst stays a
        // non-owning pointer valid while the scene lives.
        if (scene->mCameraParticleSystems.empty())
            scene->mCameraParticleSystems.resize(1);
        scene->mCameraParticleSystems.front() = std::move(emitter);
    }

    void TearDown() override
    {
        // Clears the source before dropping the manager, since the source lambda captures this
        // fixture.
        LuaComboManager::setSource(nullptr);
        combo.reset();
    }

    // Starts a combo of that many rings (drawing seeds until one gives it).
    void start(unsigned int length)
    {
        // Reseeds from 1 upward and activates until the drawn length matches, resetting between
        // tries; the loop never ends if no seed gives that length.
        for (unsigned int seed = 1;; ++seed) {
            std::srand(seed);
            combo->activate();
            if (combo->mComboLength == length)
                break;
            combo->reset();
        }
        // The start sound of the chosen combo is dropped, so tests count only what comes after.
        sounds.clear();
    }

    // An item of the lane colour index, somewhere ahead of the ship.
    std::unique_ptr<Entity> item(unsigned int color)
    {
        auto type = Kit::Resource::NameManager<EntityType>::the()->query(kItemNames[color]);
        EXPECT_EQ(type->getColor(), static_cast<std::int32_t>(color + 1));
        glm::mat4 m(1.0f);
        // x = 40 + 5·colour (40 for colour 0, 65 for colour 5), y 1 and z −2, so each colour
        // stands at its own place.
        m[3] = glm::vec4(40.0f + 5.0f * static_cast<float>(color), 1.0f, -2.0f, 1.0f);
        return std::make_unique<Entity>(type.get(), m);
    }

    void pick(unsigned int color) { combo->pickedUp(*item(color)); }
    void pickTheRow()
    {
        // Copies the row, so the loop walks a fixed list while each pick changes the manager.
        const auto row = combo->mTargetCombo;
        for (unsigned int color : row)
            pick(color);
    }
    // Frames of a quarter second (exact in float).
    void frames(int count)
    {
        // 0.25 is a power of two, so sums such as four frames = 1.0 are exact and times can be
        // compared with ==.
        for (int i = 0; i < count; ++i)
            combo->update(0.25f);
    }
    int played(const std::string& file) const
    {
        int n = 0;
        for (const auto& sound : sounds)
            n += sound.first == file;
        return n;
    }
    void expectCleared() const
    {
        // The state a reset must leave: no entities, animators or row, index and fail time at
        // zero.
        EXPECT_TRUE(combo->mTargetComboEntities.empty());
        EXPECT_TRUE(combo->mSignEntities.empty());
        EXPECT_TRUE(combo->mPickedEntities.empty());
        EXPECT_TRUE(combo->mCollectedEntities.empty());
        EXPECT_TRUE(combo->mFlyInAnimators.empty());
        EXPECT_TRUE(combo->mSuccessCoordinators.empty());
        EXPECT_TRUE(combo->mTargetCombo.empty());
        EXPECT_EQ(combo->mCurrentIndex, 0u);
        EXPECT_EQ(combo->mFailTime, 0.0f);
    }

    std::shared_ptr<SceneGame> scene;
    std::unique_ptr<LuaSystem> lua;
    std::unique_ptr<LuaTest::ScriptFolder> folder;
    LuaTest::FakeGameState state;
    NoDisplayFiles loader;
    std::shared_ptr<ComboManager> combo;
    RecordingEmitter* burst = nullptr;
    std::vector<std::pair<std::string, float>> sounds;
};

} // namespace

TEST_F(ComboRun, TheDisplayTypesAreRegisteredOnceWithTheirFiles)
{
    // One model per display type in this order, each with the same texture name.
    EXPECT_EQ(loader.models, (std::vector<std::string>{"Ring.obj", "Add.obj", "Eq.obj", "Box.obj"}));
    EXPECT_EQ(loader.textures, std::vector<std::string>(4, "white.png"));
    auto& registry = *Kit::Resource::NameManager<EntityType>::the();
    const struct
    {
        const char* name;
        std::shared_ptr<EntityType> member;
        glm::vec4 color;
    } rows[] = {{"ComboRing", combo->mRingType, glm::vec4(1)},
                {"ComboPlus", combo->mPlusType, glm::vec4(1)},
                {"ComboEquals", combo->mEqualsType, glm::vec4(1)},
                {"ComboTimeBar", combo->mTimeBarType, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f)}};
    for (const auto& row : rows) {
        EXPECT_EQ(registry.query(row.name), row.member) << row.name;
        ASSERT_TRUE(row.member) << row.name;
        EXPECT_EQ(row.member->getColor(), -1) << row.name;
        EXPECT_EQ(row.member->color, row.color) << row.name;
        EXPECT_EQ(row.member->materialType, EntityType::MATERIAL_COLORED) << row.name;
        EXPECT_EQ(row.member->collisionRadius, 1.0f) << row.name;
        EXPECT_TRUE(row.member->scriptName.empty()) << row.name;
    }
    ASSERT_TRUE(combo->mTimeBar);
    EXPECT_EQ(combo->mTimeBar->getEntityType(), combo->mTimeBarType.get());
    // The time bar exists before any combo, centred at x 0 and stretched 4 wide by 0.1 high and
    // deep.
    EXPECT_EQ(combo->mTimeBar->getPositionVector(), glm::vec3(0.0f, 2.95f, -8.0f));
    EXPECT_EQ(combo->mTimeBar->getScale(), glm::vec3(4.0f, 0.1f, 0.1f));
    EXPECT_FALSE(combo->mActive);
    EXPECT_FALSE(combo->mVisible);
    // The state before the first activate: three rings, six colours, no time limit.
    EXPECT_EQ(combo->mComboLength, 3u);
    EXPECT_EQ(combo->mNumColors, 6u);
    EXPECT_EQ(combo->mTimeLimit, 0.0f);
}

TEST_F(ComboRun, RingsSignsAndTimeLimitsOfEveryLength)
{
    const Entity* timeBar = combo->mTimeBar.get();
    // Rings spread evenly from −3.7 to 3.7 in steps of 7.4/(n − 1); each sign sits halfway to the
    // next ring and the last one, the equals, at 3.7 + 1.65 = 5.35. For n = 4 the step is 2.4667,
    // so the signs fall at −2.4667, 0, 2.4667, 5.35.
    const struct
    {
        unsigned int length;
        std::vector<float> rings;
        std::vector<float> signs;
    } rows[] = {
        {3, {-3.7f, 0.0f, 3.7f}, {-1.85f, 1.85f, 5.35f}},
        {4, {-3.7f, -1.2333333f, 1.2333333f, 3.7f}, {-2.4666667f, 0.0f, 2.4666667f, 5.35f}},
        {5, {-3.7f, -1.85f, 0.0f, 1.85f, 3.7f}, {-2.775f, -0.925f, 0.925f, 2.775f, 5.35f}},
    };
    for (const auto& row : rows) {
        start(row.length);
        ASSERT_EQ(combo->mTargetComboEntities.size(), row.length);
        ASSERT_EQ(combo->mSignEntities.size(), row.length);
        for (unsigned int i = 0; i < row.length; ++i) {
            EXPECT_FLOAT_EQ(ComboManager::slotX(i, row.length), row.rings[i]);
            const Entity& ring = *combo->mTargetComboEntities[i];
            EXPECT_EQ(ring.getEntityType(), combo->mRingType.get());
            EXPECT_NEAR(ring.getPositionVector().x, row.rings[i], 1e-5f);
            const Entity& sign = *combo->mSignEntities[i];
            EXPECT_EQ(sign.getEntityType(), i + 1 < row.length ? combo->mPlusType.get() : combo->mEqualsType.get());
            EXPECT_NEAR(sign.getPositionVector().x, row.signs[i], 1e-5f);
            for (const Entity* e : {&ring, &sign}) {
                EXPECT_EQ(e->getPositionVector().y, 3.7f);
                EXPECT_EQ(e->getPositionVector().z, -8.0f);
                EXPECT_EQ(e->getScale(), glm::vec3(1.0f));
                EXPECT_EQ(e->getRotationSpeed(), 0.0f);
            }
        }
        // The limit lies between 4n + 1 and 4n + 5 seconds: 13 to 17 for three rings.
        EXPECT_GE(combo->mTimeLimit, 4.0f * row.length + 1.0f);
        EXPECT_LE(combo->mTimeLimit, 4.0f * row.length + 5.0f);
        ASSERT_EQ(combo->mTargetCombo.size(), row.length);
        for (unsigned int color : combo->mTargetCombo)
            EXPECT_LT(color, 6u);
        EXPECT_TRUE(combo->mActive);
        EXPECT_TRUE(combo->mVisible);
        EXPECT_EQ(combo->mElapsedTime, 0.0f);
        ASSERT_TRUE(combo->mReward);
        EXPECT_NE(combo->mReward->scriptName.find("PickupItem"), std::string::npos);
        combo->reset();
        expectCleared();
        EXPECT_FALSE(combo->mVisible);
        EXPECT_TRUE(combo->mReward) << "the last reward stays for the display";
    }
    EXPECT_EQ(combo->mTimeBar.get(), timeBar) << "one time bar for every combo";

    // The start sound, once per combo.
    sounds.clear();
    // After the reset above, one activate plays exactly one start sound at pitch 1.
    combo->activate();
    EXPECT_EQ(sounds, (std::vector<std::pair<std::string, float>>{{"ComboStart.wav", 1.0f}}));
}

TEST_F(ComboRun, MatchingPickupsFlyIntoTheirRingsWithRisingPitch)
{
    // The pitch climbs evenly from 1 to 1.5 across the slots, 1 + 0.5·i/(n − 1): for n = 4 that is
    // 1, 1.1667, 1.3333, 1.5.
    const struct
    {
        unsigned int length;
        std::vector<float> pitches;
    } rows[] = {{3, {1.0f, 1.25f, 1.5f}}, {4, {1.0f, 1.1666666f, 1.3333334f, 1.5f}},
                {5, {1.0f, 1.125f, 1.25f, 1.375f, 1.5f}}};
    for (const auto& row : rows) {
        start(row.length);
        const auto target = combo->mTargetCombo;
        const glm::mat4 view = scene->getCamera()->getViewMatrix();
        for (unsigned int i = 0; i < row.length; ++i) {
            EXPECT_FLOAT_EQ(ComboManager::pickupPitch(i, row.length), row.pitches[i]);
            // A wrong colour, and a colour asked for later, cost nothing.
            const unsigned int wrong = (target[i] + 1) % 6;
            pick(wrong);
            EXPECT_EQ(combo->mCurrentIndex, i) << "colour " << wrong << " does not match " << target[i];
            EXPECT_EQ(combo->getCurrentlyNeededColor(), static_cast<int>(target[i]));

            auto picked = item(target[i]);
            combo->pickedUp(*picked);
            EXPECT_EQ(combo->mCurrentIndex, i + 1);
            ASSERT_EQ(combo->mPickedEntities.size(), i + 1);
            const Entity& copy = *combo->mPickedEntities.back();
            // The manager keeps its own copy: a new id, the same type, no spatial-tree item, and a
            // random spin of 0.2 to 0.7.
            EXPECT_NE(copy.getId(), picked->getId());
            EXPECT_EQ(copy.getEntityType(), picked->getEntityType());
            EXPECT_EQ(copy.getSpoctreeDataitem(), nullptr);
            EXPECT_GE(copy.getRotationSpeed(), 0.2f);
            EXPECT_LE(copy.getRotationSpeed(), 0.7f);
            EXPECT_LE(glm::length(copy.getRotationAxis()), 1.0f);
            // The flight starts where the item was, seen from the camera, and ends in the ring.
            const auto& points = combo->mFlyInAnimators.back().mCurve.getControlPoints();
            // The flight is expected to start at the item's place in camera space, its model
            // translation mapped through the view matrix.
            const glm::vec3 seen = glm::vec3((view * picked->getModelMatrix())[3]);
            EXPECT_NEAR(points.front()[0], seen.x, 1e-4f);
            EXPECT_NEAR(points.front()[1], seen.y, 1e-4f);
            EXPECT_NEAR(points.front()[2], seen.z, 1e-4f);
            EXPECT_NEAR(points.back()[0], ComboManager::slotX(i, row.length), 1e-6f);
            EXPECT_EQ(points.back()[1], 3.7f);
            EXPECT_EQ(points.back()[2], -8.0f);
        }
        ASSERT_EQ(sounds.size(), row.length);
        for (unsigned int i = 0; i < row.length; ++i) {
            EXPECT_EQ(sounds[i].first, "ComboPickup.wav");
            EXPECT_FLOAT_EQ(sounds[i].second, row.pitches[i]);
        }
        // Every slot is filled: nothing more is taken.
        EXPECT_EQ(combo->getCurrentlyNeededColor(), -1);
        // With the row full, a pick that matched the first slot adds nothing.
        pick(target[0]);
        EXPECT_EQ(combo->mPickedEntities.size(), row.length);
        combo->reset();
    }
}

TEST_F(ComboRun, ACompletedComboRunsItsRewardOnceWithThePlayerAndTheStateOnly)
{
    start(3);
    // An item picked too early (the colour after the next) is ignored.
    if (combo->mTargetCombo[1] != combo->mTargetCombo[0]) {
        pick(combo->mTargetCombo[1]);
        EXPECT_EQ(combo->mCurrentIndex, 0u);
    }
    // The picked items are gone at once, as after their collision script.
    pickTheRow();
    // Three frames are 0.75 s and the copies have not landed; the fourth reaches 1.0 and they
    // have.
    frames(3);
    EXPECT_EQ(combo->mCollectedEntities.size(), 0u);
    EXPECT_EQ(played("ComboComplete.wav"), 0);
    frames(1);
    // Every copy has arrived; the success animation takes its first step in
    // the same frame.
    ASSERT_EQ(combo->mCollectedEntities.size(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(combo->mCollectedEntities[i], combo->mPickedEntities[i].get());
    EXPECT_EQ(played("ComboComplete.wav"), 1);
    EXPECT_FALSE(combo->mActive);
    EXPECT_TRUE(combo->mVisible);
    ASSERT_EQ(combo->mSuccessCoordinators.size(), 1u);
    // The coordinator carries every copy, ring and sign of the row.
    EXPECT_EQ(combo->mSuccessCoordinators.front()->getEntities().size(), 9u) << "3 copies, 3 rings, 3 signs";

    // More time during the success animation starts nothing new.
    const float limit = combo->mTimeLimit;
    // While the success animation runs, activate only adds five seconds and plays no start sound.
    combo->activate();
    EXPECT_EQ(combo->mTimeLimit, limit + 5.0f);
    EXPECT_FALSE(combo->mActive);
    EXPECT_EQ(played("ComboStart.wav"), 0);

    // The reward comes in the seventh frame after the row was caught: four of flight, then three
    // of success.
    frames(2);
    EXPECT_TRUE(state.messages.empty());
    EXPECT_EQ(combo->mTargetComboEntities.size(), 3u);
    frames(1);
    // The script sees a player but no entity or scene.
    EXPECT_EQ(state.messages, (std::vector<std::string>{"player true entity nil scene nil"}));
    ASSERT_EQ(burst->bursts.size(), 1u);
    const Burst& b = burst->bursts.front();
    EXPECT_TRUE(b.defaultColor);
    EXPECT_EQ(b.count, 10);
    EXPECT_EQ(b.position, glm::vec3(7.0f, 3.7f, -8.0f));
    EXPECT_EQ(b.speed, 2.0f);
    EXPECT_EQ(b.w, 3.5f);
    EXPECT_EQ(b.lifeBase, 0.5f);
    EXPECT_EQ(b.lifeRange, 0.2f);
    // The reward ran after the reset: it found no combo and started a new one.
    EXPECT_EQ(played("ComboStart.wav"), 1);
    EXPECT_TRUE(combo->mActive);
    EXPECT_EQ(combo->mElapsedTime, 0.0f);
    EXPECT_TRUE(combo->mPickedEntities.empty());
    EXPECT_TRUE(combo->mSuccessCoordinators.empty());
    // 25 s more of frames; a single message shows the first reward did not run again.
    frames(100);
    EXPECT_EQ(state.messages.size(), 1u) << "the reward runs once";
}

TEST_F(ComboRun, ARewardArrivingAfterTheLastLifeIsLostIsNotGranted)
{
    // Every reward gives a life, as the extra life does.
    for (const char* script : kRewardScripts)
        folder->write(script, "function main()\n"
                              "  player:changeLives(1)\n"
                              "  state:showMessage('reward', 1)\n"
                              "end\n");
    // The reward arrives in the seventh frame after the row was caught (four
    // frames of flight, then the success animation).
    struct Case {
        const char* what;
        int framesBefore;
    };
    const Case cases[] = {
        {"lost while the copies fly in", 1},
        {"lost during the success animation", 5},
        {"lost in the frame the reward arrives (the collisions come first)", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        combo->reset();
        state.messages.clear();
        burst->bursts.clear();
        scene->mPlayer->setLives(2);
        start(3);
        pickTheRow();
        frames(c.framesBefore);
        scene->mPlayer->setLives(0);
        // The manager's debug line naming the skipped reward is read back from stdout.
        TestSupport::CapturedStdout out;
        frames(7 - c.framesBefore);
        EXPECT_FALSE(combo->mVisible) << "the combo ended";
        EXPECT_EQ(scene->mPlayer->getLives(), 0u);
        EXPECT_TRUE(state.messages.empty()) << "a reward script ran";
        EXPECT_TRUE(burst->bursts.empty());
        EXPECT_EQ(out.count("Debug:   ComboManager: the run is over; the combo's reward Pickup"), 1) << out.text();
    }
    // While the ship flies the same combo gives its life.
    combo->reset();
    scene->mPlayer->setLives(2);
    start(3);
    pickTheRow();
    // The same combo with lives left: the reward's life takes them from 2 to 3.
    frames(7);
    EXPECT_EQ(scene->mPlayer->getLives(), 3u);
    EXPECT_EQ(state.messages, (std::vector<std::string>{"reward"}));
}

TEST_F(ComboRun, RunningOutOfTimeFailsTheComboAndClearsItASecondLater)
{
    start(4);
    const float limit = combo->mTimeLimit;
    combo->activate();
    combo->activate();
    // Two calls while the combo runs add 5 s each and start no new row.
    EXPECT_EQ(combo->mTimeLimit, limit + 10.0f) << "each call gives five seconds more";
    EXPECT_EQ(combo->mTargetComboEntities.size(), 4u);
    EXPECT_EQ(played("ComboStart.wav"), 0);
    pick(combo->mTargetCombo[0]);

    int frame = 0;
    // Advances one frame at a time until the fail time is set, bounded at 1000 frames.
    while (combo->mFailTime == 0.0f && frame < 1000) {
        frames(1);
        ++frame;
    }
    // The first frame whose elapsed time strictly exceeds the limit: 17.3 s gives int(69.2) + 1 =
    // 70 frames (17.5 s), while 17.0 s gives 69 frames (17.25 s).
    EXPECT_EQ(frame, static_cast<int>((limit + 10.0f) * 4.0f) + 1);
    EXPECT_EQ(combo->mFailTime, combo->mElapsedTime);
    EXPECT_GT(combo->mFailTime, combo->mTimeLimit);
    EXPECT_EQ(played("ComboFail.wav"), 1);
    EXPECT_TRUE(combo->mActive);
    EXPECT_TRUE(combo->mVisible);
    // During the last second nothing moves, but a matching item still counts.
    pick(combo->mTargetCombo[1]);
    EXPECT_EQ(combo->mCurrentIndex, 2u);
    const float flown = combo->mFlyInAnimators.back().mTime;
    // For five frames the combo stays visible and no flight advances; the sixth hides it and
    // clears everything.
    frames(5);
    EXPECT_TRUE(combo->mVisible);
    EXPECT_EQ(combo->mFlyInAnimators.back().mTime, flown);
    frames(1);
    EXPECT_FALSE(combo->mVisible);
    EXPECT_FALSE(combo->mActive);
    expectCleared();
    // The frame that reset the combo still adds its 0.25 s to the fresh clock.
    EXPECT_EQ(combo->mElapsedTime, 0.25f) << "the resetting frame still counts";
    EXPECT_EQ(played("ComboFail.wav"), 1);
    EXPECT_EQ(played("ComboComplete.wav"), 0);
    EXPECT_TRUE(state.messages.empty()) << "no reward";
    frames(40);
    EXPECT_EQ(played("ComboFail.wav"), 1);
}

TEST_F(ComboRun, TheLastItemPickedInTimeWinsEvenIfItArrivesLate)
{
    start(3);
    // A 2 s limit: after 7 frames (1.75 s) the last item comes with 0.25 s left, and its flight
    // ends after the limit without a failure.
    combo->mTimeLimit = 2.0f;
    pick(combo->mTargetCombo[0]);
    pick(combo->mTargetCombo[1]);
    frames(7);
    pick(combo->mTargetCombo[2]); // 0.25 s left
    frames(8);
    EXPECT_EQ(played("ComboFail.wav"), 0);
    EXPECT_EQ(state.messages.size(), 1u);
}

TEST_F(ComboRun, TheClockStandsStillInWormholes)
{
    start(3);
    Track* track = scene->mPlayer->getPositionLane()->getTrack();
    const int type = track->getType();
    // With the track's type set to −1 the combo clock stops; the original type is saved and
    // restored below.
    track->setType(-1);
    frames(400);
    EXPECT_EQ(combo->mElapsedTime, 0.0f);
    EXPECT_EQ(played("ComboFail.wav"), 0);
    // The flights go on meanwhile.
    pick(combo->mTargetCombo[0]);
    frames(4);
    EXPECT_EQ(combo->mCollectedEntities.size(), 1u);

    track->setType(type);
    // Once the type is back, limit·4 + 1 frames carry the clock past the limit.
    frames(static_cast<int>(combo->mTimeLimit * 4.0f) + 1);
    EXPECT_EQ(played("ComboFail.wav"), 1);
}

TEST_F(ComboRun, AResetAtAnyMomentLeavesNothingBehind)
{
    // Mid-flight: the item itself is gone already; the copies and their
    // animators go together.
    start(5);
    {
        // The picked item is destroyed at the end of this block, so the copy and its flight must
        // not depend on it.
        auto picked = item(combo->mTargetCombo[0]);
        combo->pickedUp(*picked);
    }
    frames(2);
    combo->reset();
    expectCleared();
    // Eight more frames after each reset show nothing returns and no reward runs.
    frames(8);

    // Mid-success.
    start(3);
    pickTheRow();
    frames(6);
    ASSERT_EQ(combo->mSuccessCoordinators.size(), 1u);
    combo->reset();
    expectCleared();
    frames(8);

    // After a failure.
    start(3);
    // A 0.1 s limit is passed by the first 0.25 s frame.
    combo->mTimeLimit = 0.1f;
    frames(1);
    ASSERT_NE(combo->mFailTime, 0.0f);
    combo->reset();
    expectCleared();
    frames(8);

    EXPECT_TRUE(state.messages.empty()) << "a reset never runs a reward";
    EXPECT_FALSE(combo->mVisible);
    // A pickup with no combo running is ignored.
    pick(0);
    EXPECT_TRUE(combo->mPickedEntities.empty());
}

TEST_F(ComboRun, WithoutASceneTheComboPlaysButGivesNoReward)
{
    combo->setScene(nullptr);
    start(3);
    pickTheRow();
    const auto& first = combo->mFlyInAnimators.front().mCurve.getControlPoints().front();
    // Without a scene the flight starts at the origin rather than at the item's place in camera
    // space.
    EXPECT_EQ(first.data, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    frames(8);
    EXPECT_FALSE(combo->mVisible);
    EXPECT_TRUE(state.messages.empty());
    EXPECT_TRUE(burst->bursts.empty());
}

TEST_F(ComboRun, TheColourItemsScriptReportsItsPickupToTheManager)
{
    start(3);
    // Written after start(), so the script running on collision passes the touched entity to the
    // manager.
    folder->write("PickupItemColor.lua", "function main()\n"
                                         "  SLB.ComboManager.pickedUp(entity)\n"
                                         "end\n");
    const unsigned int needed = combo->mTargetCombo[0];
    // (needed + 3) % 6 always differs from the needed colour, so this run must leave the index at
    // 0.
    auto wrong = item((needed + 3) % 6);
    auto right = item(needed);
    LuaSystem::runPlayerCollisionScript("PickupItemColor.lua", scene->mPlayer.get(), wrong.get(), &state, scene.get());
    EXPECT_EQ(combo->mCurrentIndex, 0u);
    LuaSystem::runPlayerCollisionScript("PickupItemColor.lua", scene->mPlayer.get(), right.get(), &state, scene.get());
    EXPECT_EQ(combo->mCurrentIndex, 1u);
    ASSERT_EQ(combo->mPickedEntities.size(), 1u);
    EXPECT_EQ(combo->mPickedEntities.front()->getEntityType(), right->getEntityType());
}
