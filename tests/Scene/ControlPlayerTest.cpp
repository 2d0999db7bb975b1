#include "ControlsFixture.h"

#include "Audio/Sample.h"
#include "Audio/SoundSystem.h"
#include "Kit/Resource/FileManager.h"
#include "Settings/AttributeManager.h"
#include "World/Rocket.h"

#include <AL/al.h>

#include <cmath>

using namespace ControlsTest;

namespace {

// True when a voice of the pool plays the sample of that name (once, not looped).
bool voicePlays(const std::string& name)
{
    auto sample = Kit::Resource::FileManager<Sample>::the()->query(name);
    auto sound = SoundSystem::the();
    if (!sample || !sound->isAvailable())
        return false;
    for (unsigned i = 0; i < sound->getSourceCount(); ++i) {
        const unsigned source = sound->getChannelInformation(i).source;
        ALint buffer = 0, state = 0, looping = 0;
        alGetSourcei(source, AL_BUFFER, &buffer);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_LOOPING, &looping);
        if (static_cast<unsigned>(buffer) == sample->getBuffer() && state == AL_PLAYING && !looping)
            return true;
    }
    return false;
}

void stopAllVoices()
{
    auto sound = SoundSystem::the();
    for (unsigned i = 0; sound->isAvailable() && i < sound->getSourceCount(); ++i)
        alSourceStop(sound->getChannelInformation(i).source);
}

} // namespace

class ControlPlayerTest : public ControlsFixture
{
};

// A tap of any length short of the first lane switch moves the ship exactly
// one lane and lets it settle on the lane's centre.
TEST_F(ControlPlayerTest, ATapChangesExactlyOneLane)
{
    struct Case {
        eKey key;
        int steps;
        int expectedLane;
    };
    for (const Case& c : {Case{KEY_RIGHT, 1, 4}, Case{KEY_RIGHT, 8, 4}, Case{KEY_LEFT, 1, 2}, Case{KEY_LEFT, 8, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.key == KEY_RIGHT ? "right" : "left") << " for " << c.steps);
        buildScene(courseWith({}));
        ASSERT_EQ(laneIndex(), 3);
        // Frames of 16 ms, as at 60 frames a second.
        keyboard->setKeyPressed(c.key);
        frames(c.steps, 0.016f);
        EXPECT_EQ(laneIndex(), 3) << "no switch while the key is down";
        keyboard->setKeyReleased(c.key);
        frames(200, 0.016f);
        EXPECT_EQ(laneIndex(), c.expectedLane);
        EXPECT_NEAR(player->mLocalOffset.x, 0.0f, 0.05f);
        EXPECT_EQ(keyboardControl->mLaneGoal, 0);
    }
}

// Holding a key runs lane after lane to the edge and stays there, steered
// back onto the last lane's centre.
TEST_F(ControlPlayerTest, HoldingRunsToTheEdgeAndStopsThere)
{
    keyboard->setKeyPressed(KEY_RIGHT);
    int lastLane = laneIndex();
    for (int i = 0; i < 500; ++i) {
        frame();
        EXPECT_GE(laneIndex(), lastLane) << "never back";
        lastLane = laneIndex();
    }
    EXPECT_EQ(laneIndex(), 5);
    EXPECT_EQ(keyboardControl->mLaneGoal, 0) << "no lane beyond the edge";
    EXPECT_NEAR(player->mLocalOffset.x, 0.0f, 0.2f);
    keyboard->setKeyReleased(KEY_RIGHT);
    frames(300);
    EXPECT_EQ(laneIndex(), 5);
    EXPECT_NEAR(player->mLocalOffset.x, 0.0f, 0.05f);

    keyboard->setKeyPressed(KEY_LEFT);
    frames(800);
    EXPECT_EQ(laneIndex(), 0);
    keyboard->setKeyReleased(KEY_LEFT);
    frames(300);
    EXPECT_EQ(laneIndex(), 0);
    EXPECT_NEAR(player->mLocalOffset.x, 0.0f, 0.05f);
}

TEST_F(ControlPlayerTest, BothKeysTogetherLeaveTheGoalAlone)
{
    keyboard->setKeyPressed(KEY_LEFT);
    keyboard->setKeyPressed(KEY_RIGHT);
    frames(100);
    EXPECT_EQ(keyboardControl->mLaneGoal, 0);
    EXPECT_EQ(laneIndex(), 3);
}

// The speed rises by acceleration / ln(speed) up to 2 * level + 60, and a
// speed at or above the cap is set to the cap at once.
TEST_F(ControlPlayerTest, SpeedFollowsTheAccelerationLawUpToTheCap)
{
    const float s0 = player->getSpeed();
    ASSERT_EQ(s0, 10.0f);
    frame(1, 0.1f);
    EXPECT_NEAR(player->getSpeed(), 10.0f + 0.1f * 3.0f / std::log(10.0f), 1e-4f);

    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        player->mLane->getTrack()->setLevel(level);
        const float cap = 2.0f * static_cast<float>(level) + 60.0f;
        float highest = 0.0f;
        for (int i = 0; i < 3000 && player->getSpeed() < cap; ++i) {
            player->mLane->getTrack()->setLevel(level);
            frame(1, 0.1f);
            highest = std::max(highest, player->getSpeed());
        }
        EXPECT_LE(highest, cap);
        frames(50, 0.1f);
        EXPECT_FLOAT_EQ(player->getSpeed(), cap);
    }

    player->mLane->getTrack()->setLevel(0);
    player->setSpeed(200.0f);
    frame(1, 0.01f);
    EXPECT_FLOAT_EQ(player->getSpeed(), 60.0f) << "above the cap the speed drops to it at once";
}

// At speeds of 1 and below the logarithms are taken at the floor: the speed
// stays finite and grows gently, the bars drain as at the floor speed.
TEST_F(ControlPlayerTest, LowSpeedsStayFinite)
{
    for (float speed : {1.0f, 0.5f, 0.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        player->setSpeed(speed);
        for (unsigned i = 0; i < player->getBarCount(); ++i)
            player->setBar(i, 0.5f);
        frame(1, 0.1f);
        EXPECT_TRUE(std::isfinite(player->getSpeed()));
        EXPECT_NEAR(player->getSpeed(), speed + 0.1f * 3.0f, 1e-4f);
        EXPECT_NEAR(player->getBar(0), 0.5f - 0.1f * (0.015f + 0.001f), 1e-6f);
        EXPECT_TRUE(std::isfinite(player->getScore()));
    }
}

// Every sub-step drains each bar by dt * (constant + ln(speed) * per speed);
// on a wormhole track they fill by delta / resolution instead.
TEST_F(ControlPlayerTest, BarsDrainAndRefillInWormholes)
{
    player->setSpeed(40.0f);
    frame(1, 0.05f);
    const float speed = player->getSpeed();
    const float drained = 1.0f - 0.05f * (0.015f + std::log(speed) * 0.001f);
    for (unsigned i = 0; i < player->getBarCount(); ++i)
        EXPECT_NEAR(player->getBar(i), drained, 1e-6f);
    auto bar3 = AttributeManager::get<float>("Bar3Value");
    EXPECT_NEAR(bar3->value, drained, 1e-6f) << "published";

    // Balancing values are read at every step.
    laneFadeoutConst = 0.5f;
    frame(1, 0.1f);
    EXPECT_NEAR(player->getBar(0), drained - 0.1f * (0.5f + std::log(player->getSpeed()) * 0.001f), 1e-5f);
    loadTuningValuesFromSettings();

    Track* track = player->mLane->getTrack();
    track->setType(-1);
    for (unsigned i = 0; i < player->getBarCount(); ++i)
        player->setBar(i, 0.2f);
    frame(1, 0.05f);
    const float expected = 0.2f + player->mDelta / static_cast<float>(track->getPolylineResolution());
    EXPECT_NEAR(player->getBar(5), expected, 1e-6f);
    track->setType(0);
}

TEST_F(ControlPlayerTest, ScoreAndFlightTimeGrowWithDistance)
{
    player->setSpeed(20.0f);
    const float speedBefore = player->getSpeed();
    frame(1, 0.1f);
    const float speed = player->getSpeed();
    EXPECT_GT(speed, speedBefore);
    const float multiplier = player->getScoreMultiplier();
    EXPECT_NEAR(player->getScore(), 0.1f * speed * 10.0f * multiplier, 1e-3f);
    EXPECT_FLOAT_EQ(player->mFlightTime, 0.1f);
    EXPECT_NEAR(player->mDelta, 0.1f * speed * player->mLane->getInvLength(), 1e-6f);
}

// One rocket per press of SPACE, however many sub-steps the frame has; its
// launch plays "RocketLaunch.wav" and puts it into the scene's lists.
TEST_F(ControlPlayerTest, OneSpacePressLaunchesOneRocket)
{
    stopAllVoices();
    player->setMissile(3);
    keyboard->setKeyPressed(KEY_SPACE);
    frame(4);
    ASSERT_EQ(rocketsInFlight(), 1u);
    EXPECT_EQ(player->getMissile(), 2);
    EXPECT_EQ(AttributeManager::get<int>("Missiles")->value, 2);
    EXPECT_TRUE(voicePlays("RocketLaunch.wav"));

    auto* rocket = dynamic_cast<Rocket*>(scene->mMovingEntities.front());
    ASSERT_NE(rocket, nullptr);
    EXPECT_NEAR(rocket->mSpeed, 1.5f * player->getSpeed(), 0.5f);
    EXPECT_EQ(std::count(scene->mEntities.begin(), scene->mEntities.end(), rocket), 1);
    EXPECT_EQ(std::count(scene->mFreeEntities.begin(), scene->mFreeEntities.end(), rocket), 1);

    frame(4);
    EXPECT_EQ(rocketsInFlight(), 1u) << "a held key fires no more";
    keyboard->setKeyReleased(KEY_SPACE);
    keyboard->setKeyPressed(KEY_SPACE);
    frame(3);
    EXPECT_EQ(rocketsInFlight(), 2u) << "a new press fires again";
}

TEST_F(ControlPlayerTest, NoRocketWithoutMissiles)
{
    // A negative count (which the Player no longer takes from setMissile)
    // gives no rockets either.
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        stopAllVoices();
        player->mMissiles = count;
        keyboard->setKeyPressed(KEY_SPACE);
        frame();
        keyboard->setKeyReleased(KEY_SPACE);
        frame();
        EXPECT_EQ(rocketsInFlight(), 0u);
        EXPECT_EQ(player->getMissile(), count);
        EXPECT_FALSE(voicePlays("RocketLaunch.wav"));
    }
    player->setMissile(1);
    keyboard->setKeyPressed(KEY_SPACE);
    frame();
    EXPECT_EQ(rocketsInFlight(), 1u);
    EXPECT_EQ(player->getMissile(), 0);
    EXPECT_EQ(AttributeManager::get<int>("Missiles")->value, 0);
}

// The remote's fire button sets the fire flag and presses SPACE: together
// they launch one rocket; the flag alone launches one too.
TEST_F(ControlPlayerTest, TheRemotesFireButtonLaunchesOnce)
{
    player->setMissile(5);
    wii->sendKeystroke(false, false, false, false, true, false);
    frame(3);
    EXPECT_EQ(rocketsInFlight(), 1u);
    EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());

    WiiControllerSingleton::mFireRocket = true;
    frame(2);
    EXPECT_EQ(rocketsInFlight(), 2u);
}

// Firing also switches on a held shield.
TEST_F(ControlPlayerTest, FiringUsesAHeldShield)
{
    player->setShield(true);
    keyboard->setKeyPressed(KEY_SPACE);
    frame();
    EXPECT_TRUE(player->getInvincible());
    EXPECT_FALSE(player->getShield());
    EXPECT_FLOAT_EQ(player->getShieldLife(), 20.0f);
}

// With no lives left the ship slows towards 0.05 and no longer steers, but
// still fires and its flight time grows.
TEST_F(ControlPlayerTest, WithoutLivesTheShipCoastsAndStillFires)
{
    player->setLives(0);
    player->mBank = 1.0f;
    player->setMissile(1);
    keyboard->setKeyPressed(KEY_RIGHT);
    keyboard->setKeyPressed(KEY_SPACE);
    frames(1000);
    EXPECT_NEAR(player->getSpeed(), 0.05f, 0.01f);
    EXPECT_EQ(laneIndex(), 3);
    EXPECT_LT(player->mBank, 0.001f);
    EXPECT_EQ(rocketsInFlight(), 1u);
    EXPECT_NEAR(player->mFlightTime, 10.0f, 1e-3f);
}

// The mouse control flies forward and handles the shared keys, but steers
// and fires not.
TEST_F(ControlPlayerTest, MouseControlFliesOnWithoutChangingLanes)
{
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    player->setMissile(2);
    const float delta = player->mDelta;
    keyboard->setKeyPressed(KEY_LEFT);
    keyboard->setKeyPressed(KEY_SPACE);
    keyboard->setKeyPressed(KEY_M);
    frame(3, 0.01f, mouseControl.get());
    frames(100, 0.01f, mouseControl.get());
    EXPECT_GT(player->mDelta, delta);
    EXPECT_GT(player->getSpeed(), 10.0f);
    EXPECT_EQ(laneIndex(), 3);
    EXPECT_EQ(player->mLocalOffset.x, 0.0f);
    EXPECT_EQ(rocketsInFlight(), 0u);
    EXPECT_EQ(player->getMissile(), 3) << "the cheat key acted, once";
    EXPECT_EQ(player->getPositionMatrix(), player->getLaneSample(0.0f)) << "the position follows the lane";

    mouseControl->mPaused = true;
    const float pausedDelta = player->mDelta;
    frames(10, 0.01f, mouseControl.get());
    EXPECT_EQ(player->mDelta, pausedDelta);
}

// The cheat keys act once per press and only with cheats on; each but F4
// marks the run.
TEST_F(ControlPlayerTest, CheatKeysActOncePerPress)
{
    keyboard->setKeyPressed(KEY_F11);
    keyboard->setKeyPressed(KEY_M);
    frame(3);
    EXPECT_EQ(player->getLives(), 3u) << "no cheats without -cheats";
    EXPECT_FALSE(player->mCheated);

    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    int combos = 0;
    ControlPlayer::comboCheat() = [&] { ++combos; };
    for (eKey key : {KEY_F11, KEY_M, KEY_K})
        keyboard->setKeyPressed(key);
    frame(4);
    EXPECT_EQ(player->getLives(), 103u);
    EXPECT_EQ(player->getMissile(), 1);
    EXPECT_EQ(combos, 1);
    EXPECT_TRUE(player->mCheated);
    frame(4);
    EXPECT_EQ(player->getLives(), 103u) << "held keys do not act again";

    // F8 and F7 act while held, every sub-step.
    const float speed = player->getSpeed();
    keyboard->setKeyPressed(KEY_F8);
    keyboardControl->mPaused = true;
    frame(2);
    EXPECT_NEAR(player->getSpeed(), (speed * 1.01f + 0.02f) * 1.01f + 0.02f, 1e-3f);
    keyboard->setKeyReleased(KEY_F8);
    player->setSpeed(1.0f);
    keyboard->setKeyPressed(KEY_F7);
    frame(1);
    EXPECT_NEAR(player->getSpeed(), 0.97f, 1e-5f);
    keyboard->setKeyReleased(KEY_F7);
    keyboardControl->mPaused = false;
}

// F4 switches between keyboard and mouse control once per press, even when
// the other control runs the next sub-step of the same frame.
TEST_F(ControlPlayerTest, F4SwitchesTheControlOnce)
{
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    keyboard->setKeyPressed(KEY_F4);
    for (int i = 0; i < 4; ++i) {
        const int chosen = Settings<int>::the()->get("PLAYER_Controller");
        scene->mPlayerControls[chosen]->update(0.01f, keyboard, mouse, scene);
    }
    keyboard->updateToPressedUnchanged();
    EXPECT_EQ(Settings<int>::the()->get("PLAYER_Controller"), 1);
    EXPECT_FALSE(player->mCheated);

    for (int from : {1, 2}) {
        Settings<int>::the()->set("PLAYER_Controller", from);
        keyboard->setKeyReleased(KEY_F4);
        frame();
        keyboard->setKeyPressed(KEY_F4);
        frame();
        EXPECT_EQ(Settings<int>::the()->get("PLAYER_Controller"), (from + 1) % 2);
    }
}

// O skips to the first lane of the next chunk.
TEST_F(ControlPlayerTest, SkipKeyJumpsToTheNextChunk)
{
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    scene->updateChunks();
    Chunk* here = player->getChunk();
    keyboardControl->mPaused = true;
    keyboard->setKeyPressed(KEY_O);
    frame(3);
    EXPECT_NE(player->getChunk(), here);
    EXPECT_EQ(player->mDelta, 0.0f);
    EXPECT_EQ(player->getChunk()->getId(), here->getId() + 1);
}

// F5 searches for a remote once per press.
TEST_F(ControlPlayerTest, F5SearchesForARemoteOncePerPress)
{
    keyboard->setKeyPressed(KEY_F5);
    frame(5);
    EXPECT_EQ(wiiBackend->searches(), 1);
    EXPECT_EQ(wiiBackend->lastTimeout(), 2u);
    frame(5);
    EXPECT_EQ(wiiBackend->searches(), 1);
}

TEST_F(ControlPlayerTest, PlacementAtTheStartOfARun)
{
    scene->updateChunks();
    scene->updateChunks();
    Lane* start = player->mLane;
    keyboardControl->setPlayerToEndOfNextTrack(scene);
    EXPECT_EQ(player->mLane, start->getSuccessor());
    EXPECT_EQ(player->mDelta, 1.0f);

    keyboardControl->setPlayerToEnd(scene);
    EXPECT_EQ(player->mLane->getSuccessor(), nullptr);
    EXPECT_EQ(player->mDelta, 1.0f);
    EXPECT_EQ(player->getChunk(), scene->mChunks.back());

    Lane* last = player->mLane;
    keyboardControl->setPlayerToEndOfNextTrack(scene);
    EXPECT_EQ(player->mLane, last) << "no successor: the ship stays";
}

// The board: leaning forward fires once until the front share falls below
// 70; the right-side share picks the target lane.
TEST_F(ControlPlayerTest, BalanceBoardSteersAndFires)
{
    auto board = std::make_shared<WiiTest::FakeWiiDevice>(true);
    wiiBackend->plugIn(board);
    ASSERT_TRUE(wii->connectWiiMote(2, false));
    auto stand = [&](float tl, float tr, float bl, float br) {
        board->pushInput(WiiTest::standingOn(tl, tr, bl, br));
        wii->update();
    };
    player->setMissile(5);
    stand(40, 40, 10, 10);
    frame(3);
    frame(3);
    EXPECT_EQ(rocketsInFlight(), 1u);
    stand(35, 34, 16, 15);
    frame();
    stand(40, 40, 10, 10);
    frame();
    EXPECT_EQ(rocketsInFlight(), 2u) << "fires again after leaning back";

    // Lean fully right: lane 6 of 6 (index 5); fully left: lane 1.
    stand(10, 30, 10, 50);
    frames(600);
    EXPECT_EQ(laneIndex(), 5);
    stand(30, 10, 50, 10);
    frames(800);
    EXPECT_EQ(laneIndex(), 0);
    // A zero share: the keys steer.
    stand(0, 40, 20, 40);
    keyboard->setKeyPressed(KEY_RIGHT);
    frame(1);
    keyboard->setKeyReleased(KEY_RIGHT);
    frames(300);
    EXPECT_EQ(laneIndex(), 1);
}

TEST(BalanceBoardTarget, RightShareChoosesTheLane)
{
    struct Case {
        int share;
        int lanes;
        int target;
    };
    for (const Case& c : {Case{50, 1, 0}, Case{49, 2, 1}, Case{50, 2, 2}, Case{30, 6, 1}, Case{31, 6, 2},
                          Case{49, 6, 3}, Case{50, 6, 4}, Case{69, 6, 5}, Case{70, 6, 6}, Case{100, 3, 3},
                          Case{50, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << c.share << "% of " << c.lanes);
        EXPECT_EQ(ControlPlayerKeyboard::boardTargetLane(c.share, c.lanes), c.target);
    }
}
