// The in-game state's run lifecycle and frame update with a recording
// frontend: reset, activate and deactivate, the sub-step rule, game over and
// revival, the name entry, demo runs, balancing and the effect timers.
#include "GameStateFixture.h"

#include "CapturedStdout.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Scene/ControlAutoPilot.h"
#include "StatsCollector.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace GameStateTest;

// Adds autopilot cleanup to the shared fixture, since demo runs create the autopilot and its state
// would otherwise reach the next test.
class GameLifecycle : public GameStateFixture
{
protected:
    void TearDown() override
    {
        ControlAutoPilot::dispose();
        GameStateFixture::TearDown();
    }

    // Takes the last life and runs the frame that applies the game over.
    void dieAndShowGameOver()
    {
        // Lives are set directly. The next frame's update is what turns zero lives into the game
        // over.
        player->mLives = 0;
        gameFrame();
    }
};

// The count is the smallest n with t × speed / n ≤ 1. For example, 0.1 × 31 = 3.1 units needs 4
// steps, since 3 steps would be 1.03 units each. Zero time or zero speed still takes one step.
TEST(GameSubSteps, SmallestCountThatKeepsEachStepWithinOneUnit)
{
    struct Case {
        float t, speed;
        unsigned int n;
    };
    for (const Case& c : {Case{0.1f, 0.0f, 1}, Case{0.1f, 10.0f, 1}, Case{0.1f, 10.5f, 2}, Case{0.1f, 30.0f, 3},
                          Case{0.1f, 31.0f, 4}, Case{0.1f, 10000.0f, 1000}, Case{1.0f / 60.0f, 120.0f, 2},
                          Case{0.0f, 500.0f, 1}}) {
        const unsigned int n = TorunaStateGame::subStepCount(c.t, c.speed);
        EXPECT_EQ(n, c.n) << "t " << c.t << " speed " << c.speed;
        EXPECT_LE(c.t * c.speed / static_cast<float>(n), 1.0f);
        if (n > 1) {
            // Minimality: one step fewer would exceed one unit.
            EXPECT_GT(c.t * c.speed / static_cast<float>(n - 1), 1.0f);
        }
    }
}

// A frame whose flight would need more steps than an unsigned count holds, or
// whose length is not a number, once never ended: the count is bounded, and
// odd input takes one step with a warning, said once for a spell of such frames.
TEST(GameSubSteps, TheCountIsBoundedAndOddInputTakesOneStep)
{
    // Unmuted so the warnings reach the captured output.
    Kit::Utils::muteChannels(false);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first case shows the bound: 0.1 × 10000 = 1000 steps is allowed without a warning, and
    // anything needing more is capped at it.
    constexpr unsigned int top = TorunaStateGame::kMaxSubSteps;
    const char* const tooFast = "sub-steps; it takes 1000 longer ones";
    const char* const notFinite = "has no finite length of flight; the world moves in one step";
    struct Case {
        float t, speed;
        unsigned int n;
        const char* warning;
    };
    // 0.1 × 10000.5 needs 1001 steps and is capped with a warning. 0.1 × 4.3e10 = 4.3e9 is above
    // the 32-bit unsigned maximum of about 4.29e9, and is capped too. 10 × 3e38 overflows float to
    // infinity, and 0 × inf is NaN; both count as having no finite length and take one step.
    const Case cases[] = {
        {0.1f, 10000.0f, top, nullptr},       {0.1f, 10000.5f, top, tooFast}, {0.1f, 4.3e10f, top, tooFast},
        {0.1f, 5e10f, top, tooFast},          {0.1f, 1e30f, top, tooFast},    {1.0f, 3e38f, top, tooFast},
        {0.1f, inf, 1, notFinite},            {0.1f, -inf, 1, notFinite},     {0.1f, nan, 1, notFinite},
        {nan, 10.0f, 1, notFinite},           {inf, 10.0f, 1, notFinite},     {10.0f, 3e38f, 1, notFinite},
        {0.0f, inf, 1, notFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " speed " << c.speed);
        // Each case begins after an ordinary frame, so its first odd call is the start of a new
        // spell and must warn.
        TorunaStateGame::subStepCount(0.1f, 10.0f); // an ordinary frame ends any spell
        TestSupport::CapturedStdout log;
        EXPECT_EQ(TorunaStateGame::subStepCount(c.t, c.speed), c.n);
        // The second identical call stays in the same spell, so exactly one warning in the log
        // shows it is said only once.
        EXPECT_EQ(TorunaStateGame::subStepCount(c.t, c.speed), c.n);
        if (c.warning) {
            EXPECT_EQ(log.count(c.warning), 1) << log.text();
        } else {
            EXPECT_EQ(log.text(), "");
        }
    }
}

// A ship set faster than any frame can step through (the speed bound set that
// high by the program itself) still gets its frame, in bounded steps.
TEST_F(GameLifecycle, AShipTooFastForTheStepsStillGetsItsFrame)
{
    // Muted because this frame's capped step count would print its warning.
    Kit::Utils::muteChannels(true);
    // The speed bound is raised first; the assertion then confirms the ship really holds 1e30.
    Settings<float>::the()->set("PLAYER_MaxSpeed", 1e30f);
    player->setSpeed(1e30f);
    ASSERT_EQ(player->getSpeed(), 1e30f);
    gameFrame(0.1f);
    EXPECT_EQ(frontend->renders, 1);
    // Put back to the value the other tests run with.
    Settings<float>::the()->set("PLAYER_MaxSpeed", 10000.0f);
}

TEST_F(GameLifecycle, ResetStartsARunAndActivatePlaysTheMusic)
{
    // Reset hands the frontend the scene, the HUD screen and sky 0. It shows Resume, a 2.5 s
    // greeting and an active ship with full lives and a non-zero id; activating starts the music
    // at volume 0.5.
    EXPECT_EQ(frontend->scene, scene.get());
    EXPECT_EQ(frontend->screen, "hud");
    EXPECT_EQ(frontend->sky, 0);
    EXPECT_TRUE(frontend->resumeVisible);
    EXPECT_EQ(centerMessage(), "Go for it!");
    EXPECT_FLOAT_EQ(game->mCenterMessageTimer, 2.5f);
    EXPECT_FALSE(game->mNameEntryActive);
    EXPECT_FALSE(game->mDemoMode);
    EXPECT_TRUE(player->mActive);
    EXPECT_EQ(player->mLives, Player::kStartLives);
    EXPECT_NE(game->mGameId, 0u);
    EXPECT_TRUE(music->playing);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    // The frame goes on: the ship flies, the frame is drawn.
    const float delta = player->mDelta;
    const Lane* lane = player->mLane;
    for (int i = 0; i < 30; ++i)
        gameFrame();
    EXPECT_TRUE(player->mDelta != delta || player->mLane != lane);
    EXPECT_EQ(frontend->renders, 30);
    EXPECT_GT(music->updates, 0);
    // 30 frames of the default 1/60 s make 0.5 s of scene time.
    EXPECT_NEAR(scene->mTime, 0.5f, 1e-4f);
}

TEST_F(GameLifecycle, GameIdTakesTheFirstDrawAsItsLowestByte)
{
    // The expected id is built from the same seed: eight draws, each keeping its low byte, with
    // draw i shifted by 8 × i. So the first draw lands in the lowest byte.
    std::srand(77);
    std::uint64_t expected = 0;
    for (int i = 0; i < 8; ++i)
        expected |= static_cast<std::uint64_t>(std::rand() & 0xff) << (8 * i);
    std::srand(77);
    game->createGameId();
    EXPECT_EQ(game->mGameId, expected);
    // The stats output carries the id's low 32 bits as a signed int.
    EXPECT_NE(StatsCollector::toJSON().find(std::to_string(static_cast<int>(expected & 0xffffffffu))),
              std::string::npos);
}

TEST_F(GameLifecycle, LeavingForTheMenuAndResumingKeepsTheRun)
{
    for (int i = 0; i < 20; ++i)
        gameFrame();
    player->mScore = 1234.0f;
    game->mAfterImageTimer = 3.0f;
    // Escape held through one frame leaves for the menu and stops the music.
    press(KEY_ESCAPE);
    gameFrame();
    release(KEY_ESCAPE);
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_FALSE(music->playing);
    // A Home press of the remote made in the menu (where nothing reads it)
    // does not throw the resumed run back out at its first frame.
    WiiControllerSingleton::mEscape = true;
    // false resumes instead of starting over, so lives and the after-image timer (3.0 less the
    // elapsed frame) are kept.
    manager->switchToState("StateGame", false);
    EXPECT_TRUE(music->playing);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_EQ(player->mLives, Player::kStartLives);
    EXPECT_GT(game->mAfterImageTimer, 2.9f);
    gameFrame();
    EXPECT_EQ(manager->getCurrentState(), game);
}

TEST_F(GameLifecycle, PausedControlStopsTheWorldButNotTheFrame)
{
    // Cheats are switched on for this test and off again at its end.
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    press(KEY_P);
    gameFrame();
    release(KEY_P);
    ASSERT_TRUE(keyboardControl->mPaused);
    const float delta = player->mDelta;
    const int renders = frontend->renders;
    for (int i = 0; i < 10; ++i)
        gameFrame();
    // Paused, the ship stays put, yet each of the 10 frames is still drawn.
    EXPECT_EQ(player->mDelta, delta);
    EXPECT_EQ(frontend->renders, renders + 10);
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
}

TEST_F(GameLifecycle, TheEmptyThirdControlSlotFallsBackToTheKeyboard)
{
    // Controller setting 2 with no remote attached: the ship still moves, and pauseGame reaches
    // the keyboard control.
    Settings<int>::the()->set("PLAYER_Controller", 2);
    const float delta = player->mDelta;
    const Lane* lane = player->mLane;
    for (int i = 0; i < 10; ++i)
        gameFrame();
    EXPECT_TRUE(player->mDelta != delta || player->mLane != lane);
    game->pauseGame();
    EXPECT_TRUE(keyboardControl->mPaused);
    Settings<int>::the()->set("PLAYER_Controller", 0);
}

TEST_F(GameLifecycle, GameOverFadesTheMusicAndRevivalRestoresTheChosenVolume)
{
    // The game over turns on sepia and turns off motion blur. It shows the gameover screen, opens
    // the name entry, stops the ship and sets the trail to 0.88. The music level falls by 0.1 per
    // second, so one 1/60 s frame leaves 1 − 0.1/60, with volume and pitch following it.
    dieAndShowGameOver();
    EXPECT_TRUE(frontend->passes[GameFrontend::Pass::Sepia]);
    EXPECT_FALSE(frontend->passes[GameFrontend::Pass::MotionBlur]);
    EXPECT_EQ(frontend->screen, "gameover");
    EXPECT_TRUE(game->mNameEntryActive);
    EXPECT_FALSE(player->mActive);
    EXPECT_NEAR(frontend->intensity, 0.88, 1e-9);
    EXPECT_NEAR(game->mMusicLevel, 1.0f - 0.1f / 60.0f, 1e-6f);
    EXPECT_FLOAT_EQ(music->volume, game->mMusicLevel);
    EXPECT_FLOAT_EQ(music->pitch, game->mMusicLevel);
    const float delta = player->mDelta;
    // 660 frames are 11 s, more than the 10 s the fall from 1 to 0 takes. The game-over screen is
    // still shown only once.
    for (int i = 0; i < 60 * 11; ++i)
        gameFrame(1.0f / 60.0f);
    EXPECT_EQ(game->mMusicLevel, 0.0f);
    EXPECT_EQ(player->mDelta, delta); // no movement while the game is over
    EXPECT_EQ(frontend->gameOverScreens, 1);

    // Escape, then a new game from the menu: its first frame undoes the game over.
    press(KEY_ESCAPE);
    gameFrame();
    release(KEY_ESCAPE);
    // true starts a new run; its first frame clears sepia and the trail and restores level, pitch
    // and volume.
    manager->switchToState("StateGame", true);
    gameFrame();
    EXPECT_FALSE(frontend->passes[GameFrontend::Pass::Sepia]);
    EXPECT_EQ(frontend->intensity, 0.0);
    EXPECT_EQ(game->mMusicLevel, 1.0f);
    EXPECT_FLOAT_EQ(music->pitch, 1.0f);
    EXPECT_FLOAT_EQ(music->volume, 0.5f) << "the revival takes the music back to SOUND_MaxMusicVolume";
}

TEST_F(GameLifecycle, EnterThatMeetsTheGameOverScreenKeepsTheRunForItsNameEntry)
{
    player->mScore = 500.0f;
    // Lives run out in the same frame that reads Enter. The run must stay for its name entry, with
    // nothing submitted.
    player->mLives = 0;
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    EXPECT_TRUE(game->mNameEntryActive) << "the run was thrown away before its name entry";
    EXPECT_EQ(player->mLives, 0u);
    EXPECT_TRUE(frontend->submitted.empty());

    // A typed Q, then Enter, submits "Q" with the run's score of 500 and starts the next run at
    // once on the HUD.
    AttributeManager::get<char>("LastPressedChar")->set('Q');
    AttributeManager::get<bool>("HasPressedChar")->set(true);
    gameFrame();
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    ASSERT_EQ(frontend->submitted.size(), 1u);
    EXPECT_EQ(frontend->submitted[0], "Q");
    EXPECT_EQ(frontend->submittedScores[0], 500.0f);
    EXPECT_FALSE(game->mNameEntryActive);
    EXPECT_EQ(player->mLives, Player::kStartLives);
    EXPECT_EQ(frontend->screen, "hud");
    // The frame that starts the next run draws it without the game over's sepia and trail.
    EXPECT_FALSE(frontend->passes[GameFrontend::Pass::Sepia]);
    EXPECT_EQ(frontend->intensity, 0.0);
    EXPECT_EQ(game->mMusicLevel, 1.0f);
    const int renders = frontend->renders;
    gameFrame();
    EXPECT_EQ(frontend->renders, renders + 1);
    EXPECT_FALSE(frontend->passes[GameFrontend::Pass::Sepia]);
}

TEST_F(GameLifecycle, ACharacterTypedBeforeTheGameOverIsNoPartOfTheName)
{
    // Characters pending from before the game over are dropped. The entry shows seven empty slots,
    // with the cursor in brackets on slot 0.
    AttributeManager::get<char>("LastPressedChar")->set('Z');
    AttributeManager::get<std::string>("PressedChars")->set("XYZ");
    AttributeManager::get<bool>("HasPressedChar")->set(true);
    dieAndShowGameOver();
    gameFrame();
    EXPECT_EQ(game->nameInputText(), "[_]______");
}

TEST_F(GameLifecycle, LettersTypedWithinOneFrameAllGoIntoTheName)
{
    dieAndShowGameOver();
    // Both letters typed within one frame are entered, and both input buffers are emptied.
    AttributeManager::get<std::string>("PressedChars")->set("AB");
    AttributeManager::get<char>("LastPressedChar")->set('B');
    AttributeManager::get<bool>("HasPressedChar")->set(true);
    gameFrame();
    EXPECT_EQ(game->nameInputText(), "AB[_]____");
    EXPECT_TRUE(AttributeManager::get<std::string>("PressedChars")->value.empty());
    EXPECT_FALSE(AttributeManager::get<bool>("HasPressedChar")->value);

    // Nine more letters: C to F fill slots 2 to 5. G to K then each overwrite slot 6, where the
    // cursor stays, so K remains.
    AttributeManager::get<std::string>("PressedChars")->set("CDEFGHIJK");
    AttributeManager::get<bool>("HasPressedChar")->set(true);
    gameFrame();
    EXPECT_EQ(game->nameInputText(), "ABCDEF[K]") << "the last slot takes the last letter";
}

TEST_F(GameLifecycle, NameEntryTypesStepsAndMovesTheCursor)
{
    dieAndShowGameOver();
    const auto type = [&](char c) {
        AttributeManager::get<char>("LastPressedChar")->set(c);
        AttributeManager::get<bool>("HasPressedChar")->set(true);
        gameFrame();
    };
    // Eight letters in seven slots: H overwrites G in the last slot.
    for (char c : std::string("ABCDEFGH"))
        type(c);
    EXPECT_EQ(game->nameInputText(), "ABCDEF[H]");
    // playerNameSelect(true) moves the cursor one slot left, here from 6 to 4.
    // playerNameKeyEvent(true) then steps E up to F.
    game->playerNameSelect(true);
    game->playerNameSelect(true);
    EXPECT_EQ(game->mNameCursor, 4);
    game->playerNameKeyEvent(true);
    EXPECT_EQ(game->nameInputText(), "ABCD[F]FH");
    // Ten moves right stop at the last slot, 6.
    for (int i = 0; i < 10; ++i)
        game->playerNameSelect(false);
    EXPECT_EQ(game->mNameCursor, 6);
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    ASSERT_EQ(frontend->submitted.size(), 1u);
    EXPECT_EQ(frontend->submitted[0], "ABCDFFH");

    // The next entry starts empty; Enter without a character submits the empty name.
    gameFrame();
    dieAndShowGameOver();
    EXPECT_EQ(game->nameInputText(), "[_]______");
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    ASSERT_EQ(frontend->submitted.size(), 2u);
    EXPECT_EQ(frontend->submitted[1], "");
}

// Up runs 0-9, A-Z, the underscore and back to 0; down runs Z to A, 9 to 0
// and back to Z, and never reaches the underscore.
TEST(GameNameEntry, StepsRunThroughDigitsLettersAndTheUnderscore)
{
    struct Case {
        char from;
        bool up;
        char to;
    };
    for (const Case& c : {Case{'_', true, '0'}, Case{'0', true, '1'}, Case{'9', true, 'A'}, Case{'M', true, 'N'},
                          Case{'Z', true, '_'}, Case{'0', false, 'Z'}, Case{'_', false, '9'}, Case{'A', false, '9'},
                          Case{'N', false, 'M'}, Case{'1', false, '0'}, Case{' ', true, 'Z'}, Case{' ', false, 'Z'},
                          Case{'a', true, '0'}, Case{'\x80', false, 'Z'}, Case{'\x7f', true, '0'}}) {
        // Characters outside the cycle go to a fixed place: a blank goes to Z either way, 'a' and
        // 0x7F up go to 0, and 0x80 down goes to Z.
        EXPECT_EQ(TorunaStateGame::steppedNameCharacter(c.from, c.up), c.to)
            << "'" << c.from << "' " << (c.up ? "up" : "down");
    }

    std::string up;
    char c = '_';
    // 37 steps up from the underscore run once round the whole cycle and end back at it.
    for (int i = 0; i < 37; ++i)
        up += c = TorunaStateGame::steppedNameCharacter(c, true);
    EXPECT_EQ(up, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
    std::string down;
    c = '_';
    for (int i = 0; i < 37; ++i)
        down += c = TorunaStateGame::steppedNameCharacter(c, false);
    // Down skips the underscore, so after A comes 9 again.
    EXPECT_EQ(down, "9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA9");
}

// The arrow keys belong to the name entry once the game is over; only the
// empty slots leave the name, a typed blank stays in it.
TEST_F(GameLifecycle, TheNameKeepsBlanksAndDropsEmptySlots)
{
    // Each key is held for exactly one frame.
    const auto key = [&](eKey k) {
        press(k);
        gameFrame();
        release(k);
    };
    const auto type = [&](char c) {
        AttributeManager::get<char>("LastPressedChar")->set(c);
        AttributeManager::get<bool>("HasPressedChar")->set(true);
        gameFrame();
    };
    dieAndShowGameOver();
    // Up steps empty slot 0 to 0, Right moves to slot 1, and Down steps it to 9. Two Rights reach
    // slot 3, where the typed blank and X go, leaving the cursor on slot 5.
    key(KEY_UP);
    key(KEY_RIGHT);
    key(KEY_DOWN);
    key(KEY_RIGHT);
    key(KEY_RIGHT);
    type(' ');
    type('X');
    EXPECT_EQ(game->nameInputText(), "09_ X[_]_");
    // Up went to the name, not to the HUD selection.
    EXPECT_TRUE(std::none_of(frontend->calls.begin(), frontend->calls.end(),
                             [](const std::string& call) { return call == "hudUp"; }));
    key(KEY_ENTER);
    ASSERT_EQ(frontend->submitted.size(), 1u);
    EXPECT_EQ(frontend->submitted[0], "09 X");

    struct Case {
        const char* slots;
        const char* name;
    };
    for (const Case& c : {Case{"A_B____", "AB"}, Case{" A_____", " A"}, Case{"A ___ _", "A  "},
                          Case{"_______", ""}, Case{"ABCDEFG", "ABCDEFG"}}) {
        // Seven slots are written straight into the name. Only the empty slots ('_') are dropped,
        // so "A ___ _" gives A and two blanks.
        std::copy_n(c.slots, TorunaStateGame::kNameLength, game->mPlayerName.begin());
        EXPECT_EQ(game->enteredName(), c.name) << c.slots;
    }
}

// The game-over screen gives the remote back to menu steering and takes the
// main menu's Resume Game away; the next run brings both back.
TEST_F(GameLifecycle, GameOverHandsTheRemoteToTheMenusAndEndsResume)
{
    // Motion sensing turned on and reapplied by reset gives tilt steering. The game over swaps it
    // for button steering and hides Resume; Enter's new run restores both.
    Settings<bool>::the()->set("PLAYER_WiiMotionSensing", true);
    game->reset();
    wii->mButtonsSteer = false;
    ASSERT_TRUE(wii->mTiltSteer);
    ASSERT_TRUE(frontend->resumeVisible);
    dieAndShowGameOver();
    EXPECT_TRUE(wii->mButtonsSteer);
    EXPECT_FALSE(wii->mTiltSteer);
    EXPECT_FALSE(frontend->resumeVisible);
    gameFrame();
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    EXPECT_TRUE(wii->mTiltSteer);
    EXPECT_TRUE(frontend->resumeVisible);
    Settings<bool>::the()->set("PLAYER_WiiMotionSensing", false);
}

TEST_F(GameLifecycle, DemoRunEndsAtAnyKeyWithoutResume)
{
    // Demo frames leave the state in place. Any key ends the demo and goes to the menu with Resume
    // hidden.
    game->toggleDemoMode();
    for (int i = 0; i < 120; ++i)
        gameFrame();
    EXPECT_TRUE(game->mDemoMode);
    EXPECT_EQ(manager->getCurrentState(), game);
    press(KEY_A);
    gameFrame();
    release(KEY_A);
    EXPECT_FALSE(game->mDemoMode);
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_FALSE(frontend->resumeVisible);

    // The next new game starts with demo mode off.
    game->toggleDemoMode();
    // A new game resets demo mode even though it was toggled on just before.
    manager->switchToState("StateGame", true);
    EXPECT_FALSE(game->mDemoMode);
}

TEST_F(GameLifecycle, DemoRunEndsAtTheDeathWithoutGameOverOrDrawing)
{
    game->toggleDemoMode();
    gameFrame();
    const int renders = frontend->renders;
    // Death in a demo returns to the menu within that frame. Nothing is drawn, and there is no
    // game-over screen or name entry.
    player->mLives = 0;
    gameFrame();
    EXPECT_FALSE(game->mDemoMode);
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_EQ(frontend->renders, renders);
    EXPECT_EQ(frontend->gameOverScreens, 0);
    EXPECT_FALSE(game->mNameEntryActive);
    EXPECT_TRUE(TorunaStateGame::justDied());
}

TEST(GameBalancing, RandomRangeAndTheBalancingRanges)
{
    // Reseeding shows randomRange uses a single draw: low + (rand() % 5000) / 5000 × (high − low).
    // The result lies in [low, high), since the factor is at most 4999/5000.
    for (unsigned int seed : {1u, 2u, 99u}) {
        std::srand(seed);
        const int r = std::rand();
        std::srand(seed);
        EXPECT_FLOAT_EQ(randomRange(2.95f, 3.25f), 2.95f + static_cast<float>(r % 5000) / 5000.0f * 0.3f);
    }
    for (int i = 0; i < 200; ++i) {
        // 200 randomisations all stay within their ranges.
        TorunaStateGame::randomizeMagicNumbers();
        EXPECT_GE(playerAcceleration, 2.95f);
        EXPECT_LT(playerAcceleration, 3.25f);
        EXPECT_GE(laneFadeoutConst, 0.05f);
        EXPECT_LT(laneFadeoutConst, 0.06f);
        EXPECT_GE(laneFadeoutPerSpeed, 0.0005f);
        EXPECT_LT(laneFadeoutPerSpeed, 0.001f);
    }
    registerSettingsTable();
    // The settings table must be registered before the fixed values are read back.
    TorunaStateGame::initMagicNumbers();
    EXPECT_FLOAT_EQ(playerAcceleration, 3.0f);
    EXPECT_FLOAT_EQ(laneFadeoutConst, 0.015f);
    EXPECT_FLOAT_EQ(laneFadeoutPerSpeed, 0.001f);
}

TEST_F(GameLifecycle, BalancedValuesOutliveARestartWithEnter)
{
    // A restart with Enter after the game over keeps the balanced acceleration.
    game->enableBalancingMode();
    const float acceleration = playerAcceleration;
    dieAndShowGameOver();
    gameFrame();
    press(KEY_ENTER);
    gameFrame();
    release(KEY_ENTER);
    EXPECT_EQ(player->mLives, Player::kStartLives);
    EXPECT_EQ(playerAcceleration, acceleration);
}

TEST_F(GameLifecycle, EffectTimers)
{
    // Hue turn: 5 s, counted down per frame; switched off in the frame that
    // finds it at 0 or below.
    game->enableHueTurn();
    EXPECT_TRUE(frontend->passes[GameFrontend::Pass::HueTurn]);
    // One 0.1 s frame takes 0.1 off the 5 s. It takes about 50 frames to reach 0, and the pass
    // goes off only in the frame after that.
    gameFrame(0.1f);
    EXPECT_NEAR(game->mHueTurnTimer, 4.9f, 1e-5f);
    int frames = 1;
    while (game->mHueTurnTimer > 0.0f) {
        ASSERT_TRUE(frontend->passes[GameFrontend::Pass::HueTurn]);
        gameFrame(0.1f);
        ++frames;
    }
    EXPECT_TRUE(frontend->passes[GameFrontend::Pass::HueTurn]);
    gameFrame(0.1f);
    EXPECT_FALSE(frontend->passes[GameFrontend::Pass::HueTurn]);
    EXPECT_EQ(game->mHueTurnTimer, 0.0f);
    EXPECT_NEAR(frames, 50, 1);

    // After image: 7 s; 0.88 while at least one second remains, then
    // sqrt(remaining) x 0.88 down to 0.
    struct Row {
        float after;
        double intensity;
    };
    game->enableAfterImage();
    float elapsed = 0.0f;
    // Frames of 0.125 s advance until within half a frame of each checkpoint; 0.125 is exact in
    // binary, so elapsed time does not drift. At 6.25 s, 0.75 s remain, giving sqrt(0.75) × 0.88 ≈
    // 0.762.
    for (const Row& row : {Row{0.5f, 0.88}, Row{5.9f, 0.88}, Row{6.25f, std::sqrt(0.75) * 0.88},
                           Row{6.75f, std::sqrt(0.25) * 0.88}, Row{7.25f, 0.0}, Row{8.0f, 0.0}}) {
        while (elapsed + 0.125f / 2 < row.after) {
            gameFrame(0.125f);
            elapsed += 0.125f;
        }
        EXPECT_NEAR(frontend->intensity, row.intensity, 1e-4) << "after " << row.after << " s";
    }
    EXPECT_EQ(game->mAfterImageTimer, 0.0f);
}

TEST_F(GameLifecycle, CheatKeysAndTheRemotesHomeButton)
{
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    Settings<bool>::the()->set("CHEATS_NOCLIP", false);
    scene->mCamera->setRoll(30.0f);
    // With cheats on, one frame with all three keys shows coordinates, turns noclip on and levels
    // the camera roll. Up also sends exactly one hudUp and one clearGpuProfiler.
    press(KEY_F12);
    press(KEY_F2);
    press(KEY_UP);
    gameFrame();
    release(KEY_F12);
    release(KEY_F2);
    release(KEY_UP);
    EXPECT_TRUE(scene->mShowCoordinates);
    EXPECT_TRUE(Settings<bool>::the()->get("CHEATS_NOCLIP"));
    EXPECT_EQ(scene->mCamera->getRoll(), 0.0f);
    // Up moves the HUD selection and clears the profiler.
    EXPECT_EQ(std::count(frontend->calls.begin(), frontend->calls.end(), "hudUp"), 1);
    EXPECT_EQ(std::count(frontend->calls.begin(), frontend->calls.end(), "clearGpuProfiler"), 1);
    Settings<bool>::the()->set("CHEATS_NOCLIP", false);
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);

    // Without cheats the keys do nothing.
    press(KEY_F12);
    gameFrame();
    release(KEY_F12);
    EXPECT_TRUE(scene->mShowCoordinates);

    // The remote's home button leaves for the menu once; the frame still runs.
    const int renders = frontend->renders;
    // The Home flag is consumed (set back to false), the state goes to the menu, and that frame is
    // still drawn.
    WiiControllerSingleton::mEscape = true;
    gameFrame();
    EXPECT_FALSE(WiiControllerSingleton::mEscape.load());
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_EQ(frontend->renders, renders + 1);
}

TEST_F(GameLifecycle, DestroyingTheStateWritesTheLocalTable)
{
    // The save counter is held by a shared pointer, so it can be read after the state is removed
    // and destroyed. Destruction writes the table exactly once.
    const std::shared_ptr<int> saves = frontend->saves;
    EXPECT_EQ(*saves, 0);
    manager->removeState("StateGame");
    game.reset();
    EXPECT_EQ(*saves, 1);
}
