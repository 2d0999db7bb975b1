// The main menu at work: key navigation, the buttons' operations, the idle
// timer that starts the demo run, the Wii remote texts and Apply.
#include "MainMenuFixture.h"

#include "Highscore/HighscoreRecord.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/OnlineHighscore.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"

#include <chrono>
#include <filesystem>

using namespace MainMenuTest;
using Strings = std::vector<std::string>;

namespace {

using MainMenuActions = MainMenuFixture;

// Dereferences the attribute without a check, so the name must already be registered.
std::string attribute(const std::string& name) { return AttributeManager::get<std::string>(name)->value; }

// The Wii screen's five text lines, numbered 0 to 4, in order.
Strings wiiLines()
{
    Strings lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(attribute("WiiMoteSearchText" + std::to_string(i)));
    return lines;
}

} // namespace

// Resume Game is hidden at the start, so down from Start New Game goes to Connect a WiiMote.
// Neither end wraps: a second up stays on Start New Game, and ten downs stop at Quit.
TEST_F(MainMenuActions, ArrowKeysMoveTheFocusPastTheHiddenResumeButton)
{
    press({KEY_DOWN});
    EXPECT_EQ(focused(), "Connect a WiiMote");
    press({KEY_UP});
    EXPECT_EQ(focused(), "Start New Game");
    press({KEY_UP});
    EXPECT_EQ(focused(), "Start New Game");
    for (int i = 0; i < 10; ++i)
        press({KEY_DOWN});
    EXPECT_EQ(focused(), "Quit");
}

// Both keys arrive in one frame. Focus moves from Options to the next button before Enter presses
// it, which opens the highscore screen.
TEST_F(MainMenuActions, UpAndEnterInOneFrameMoveFirstThenPress)
{
    press({KEY_DOWN});
    press({KEY_DOWN});
    EXPECT_EQ(focused(), "Options");
    press({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mHighscoreScreen);
}

TEST_F(MainMenuActions, ScreensSwitchAndBackButtonsReturnToTheMainScreen)
{
    // Pairs the number of downs from Start New Game with a member pointer to the screen that
    // button opens.
    struct Case
    {
        int downs;
        std::shared_ptr<GUI::GuiMenuScreen> TorunaStateMainMenu::*screen;
    };
    for (const Case& c : {Case{1, &TorunaStateMainMenu::mWiiScreen}, Case{2, &TorunaStateMainMenu::mOptionsScreen},
                          Case{3, &TorunaStateMainMenu::mHighscoreScreen},
                          Case{4, &TorunaStateMainMenu::mCreditsScreen}}) {
        // A fresh menu for each case, so the count of downs always starts from Start New Game on
        // the main screen.
        makeMenu();
        for (int i = 0; i < c.downs; ++i)
            press({KEY_DOWN});
        press({KEY_ENTER});
        EXPECT_EQ(mMenu->currentScreen(), (*mMenu).*c.screen) << c.downs;
        // The screen that the menu handed to the frontend must be the same one it reports as
        // current.
        EXPECT_EQ(RecordingFrontend::shown, (*mMenu).*c.screen);
        // The Wii screen's back button is further down; every other screen has it focused.
        if (c.downs == 1)
            for (int i = 0; i < 8; ++i)
                press({KEY_DOWN});
        press({KEY_ENTER});
        EXPECT_EQ(mMenu->currentScreen(), mMenu->mMainScreen) << c.downs;
    }
}

TEST_F(MainMenuActions, StartNewGameRunsBalancedAndResumeComesBackFocused)
{
    press({KEY_ENTER});
    // The expected order: the restart request, then the game's reset, then its activation.
    EXPECT_EQ(calls(), (Strings{"restartGame 110", "game.reset", "game.activate"}));
    EXPECT_TRUE(mMenu->mResumeGameButton->mVisible);
    EXPECT_EQ(mManager->getCurrentState(), mManager->getState("StateGame"));

    calls().clear();
    mManager->switchToState("StateMainMenu", false);
    // Leaving the game deactivates it before the menu music plays.
    EXPECT_EQ(calls(), (Strings{"game.deactivate", "playMusic"}));
    EXPECT_EQ(focused(), "Resume Game");
    EXPECT_FALSE(mMenu->mMainScreen->getSelectedItem() == nullptr);

    calls().clear();
    press({KEY_ENTER});
    // Resume pauses the menu music and activates the game again without another reset or restart.
    EXPECT_EQ(calls(), (Strings{"pauseMusic", "game.activate"}));
    EXPECT_EQ(mManager->getCurrentState(), mManager->getState("StateGame"));
}

TEST_F(MainMenuActions, EnteringTheMenuShowsTheMainScreenAndKeepsFocusWhileResumeIsHidden)
{
    // The menu is left on the credits screen with the focus moved. Coming back from the game must
    // still show the main screen, with focus on the first button and the Wii steering flags at
    // buttons on, tilt off.
    mMenu->onSwitchToCredits(true);
    press({KEY_DOWN});
    mManager->switchToState("StateGame", false);
    mManager->switchToState("StateMainMenu", false);
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mMainScreen);
    EXPECT_EQ(focused(), "Start New Game");
    EXPECT_EQ(mWii->mButtonsSteer.load(), true);
    EXPECT_EQ(mWii->mTiltSteer.load(), false);
}

// "Resume Game" had the focus when the run that it resumes ended; back in the
// menu the focus is on the first visible button, and Enter starts a new run.
TEST_F(MainMenuActions, AHiddenResumeButtonGivesTheFocusToTheFirstVisibleButton)
{
    // Two ways a run can end while Resume Game had the focus; both must put the focus back on the
    // first visible button.
    struct Case {
        const char* what;
        bool demo; // the run ends as a demo run does, else with its game-over screen
    };
    for (const Case& c : {Case{"game over of a resumed run", false}, Case{"demo after a paused run", true}}) {
        SCOPED_TRACE(c.what);
        makeMenu();
        press({KEY_ENTER}); // Start New Game
        mManager->switchToState("StateMainMenu", false); // Escape
        ASSERT_EQ(focused(), "Resume Game");
        if (c.demo)
            mMenu->startDemoMode();
        else
            press({KEY_ENTER}); // Resume Game
        ASSERT_EQ(mManager->getCurrentState(), mManager->getState("StateGame"));
        // Set by hand, standing for what a game over or the demo's end does to the button.
        mMenu->mResumeGameButton->mVisible = false; // game over, or the demo's end
        mManager->switchToState("StateMainMenu", false);

        EXPECT_EQ(focused(), "Start New Game");
        // The hidden button must not stay highlighted, or two buttons would look selected.
        EXPECT_FALSE(mMenu->mResumeGameButton->mHighlighted);
        calls().clear();
        press({KEY_ENTER});
        EXPECT_EQ(calls(), (Strings{"restartGame 110", "game.reset", "game.activate"}));
        mManager->switchToState("StateMainMenu", false);
        // Once the new run is started, the button is shown again and takes the focus on return.
        EXPECT_EQ(focused(), "Resume Game") << "the new run can be resumed";
    }
}

TEST_F(MainMenuActions, OtherStartsAndQuit)
{
    mMenu->onStartGame(true);
    EXPECT_TRUE(mMenu->mResumeGameButton->mVisible);
    mMenu->startDemoMode();
    mMenu->onRestoreSettings(true);
    mMenu->onQuit(true);
    // Starting a game and starting the demo each issue their own restart request. The demo
    // deactivates the running game first. Restoring settings adds no call.
    EXPECT_EQ(calls(), (Strings{"restartGame 100", "game.reset", "game.activate", "restartGame 101", "game.deactivate",
                                "game.reset", "game.activate", "quit"}));
}

TEST_F(MainMenuActions, DemoStartsWhenTheIdleTimeReachesTheSetting)
{
    // With a 3-second limit, five idle frames of 0.5 s leave the timer at 2.5, just below it.
    Settings<unsigned int>::the()->set("GAME_TIME_TO_DEMOMODE_SECS", 3u);
    for (int i = 0; i < 5; ++i)
        press({}, 0.5f);
    EXPECT_DOUBLE_EQ(mMenu->idleSeconds(), 2.5);
    // A key press in the frame that would reach the limit resets the timer.
    press({KEY_A}, 0.5f);
    EXPECT_DOUBLE_EQ(mMenu->idleSeconds(), 0.0);
    EXPECT_TRUE(calls().empty());
    // A key held down keeps the timer at zero.
    mManager->keyboard()->setKeyPressed(KEY_A);
    for (int i = 0; i < 10; ++i)
        mManager->update(0.5f);
    mManager->keyboard()->setKeyReleased(KEY_A);
    EXPECT_TRUE(calls().empty());
    // Six idle frames of 0.5 s reach exactly 3.0 s, the demo starts, and the timer goes back to
    // zero.
    for (int i = 0; i < 6; ++i)
        press({}, 0.5f);
    EXPECT_EQ(calls(), (Strings{"restartGame 101", "game.reset", "game.activate"}));
    EXPECT_DOUBLE_EQ(mMenu->idleSeconds(), 0.0);
}

TEST_F(MainMenuActions, WiiRemoteTextsForSearchFailureAndSuccess)
{
    mMenu->onConnectWiiMote(true);
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mWiiScreen);
    EXPECT_EQ(wiiLines(), (Strings{"Turn on the WiiMote.", "Then press the Enter button", "on the keyboard.", "", ""}));
    EXPECT_TRUE(mMenu->mConnectMoteButton->mVisible);

    // Enter on the connect button runs one search with a timeout of 2. With no device plugged in,
    // the lines switch to the failure text and the Wii screen stays open.
    press({KEY_ENTER});
    EXPECT_EQ(mBackend->searches(), 1);
    EXPECT_EQ(mBackend->lastTimeout(), 2u);
    EXPECT_EQ(wiiLines(), (Strings{"Could not find the WiiMote.", "Make sure it is turned on.", "", "", ""}));
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mWiiScreen);

    // With a fake device plugged in, the next search succeeds and the success lines replace the
    // failure lines.
    mBackend->plugIn(std::make_shared<WiiTest::FakeWiiDevice>());
    press({KEY_ENTER});
    const Strings success{"The WiiMote has been successfully connected.", "Good luck & have fun!", "", "", ""};
    EXPECT_EQ(wiiLines(), success);
    // Once connected, the screen keeps its lines.
    mMenu->onConnectWiiMote(true);
    EXPECT_EQ(wiiLines(), success);
}

TEST_F(MainMenuActions, HighscoreButtonRefreshesBothLists)
{
    // The online list is pointed at port 9 on the local machine, with short timeouts, so its fetch
    // fails quickly.
    std::filesystem::create_directories(mHome.path() / ".toruna");
    TestSupport::writeFile(mHome.path() / ".toruna" / "highscore_url", "http://127.0.0.1:9/\n");
    OnlineHighscore::setTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(1000));
    HighscoreRecord record;
    record.name = "Ann";
    record.seconds = 60;
    record.score = 1234;
    LocalHighscore::Instance()->initialize(".highscore", 16);
    // One local record, so that the first local line can be checked for the name and the second
    // for being empty.
    ASSERT_TRUE(LocalHighscore::Instance()->addHighscore(record));
    mMenu->onSwitchToHighscore(true);
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mHighscoreScreen);
    // The online line shows the loading text until the background fetch reports back.
    EXPECT_EQ(attribute("OnlineHighscoreText0"), "Loading ...");
    EXPECT_NE(attribute("LocalHighscoreText0").find("Ann"), std::string::npos);
    EXPECT_EQ(attribute("LocalHighscoreText1"), "");
    // The unreachable service empties the online lines; play goes on.
    ASSERT_TRUE(OnlineHighscore::waitForWorkers(std::chrono::seconds(60)));
    MainThreadQueue::runPending();
    EXPECT_EQ(attribute("OnlineHighscoreText0"), "");
    // Both singletons are shut down here so their state does not carry over into later tests.
    OnlineHighscore::shutdown();
    LocalHighscore::destroy();
}

TEST_F(MainMenuActions, ApplyWritesAllFiveStoresAndHandsOverToTheGame)
{
    // Sets one value so that the bool store's file can be checked for it.
    Settings<bool>::the()->set("GFX_Reflections", true);
    mMenu->onApplySettings(true);
    EXPECT_EQ(calls(), (Strings{"updateGameSettings"}));
    const auto folder = mHome.path() / ".toruna";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().filename().string().rfind("settings.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 5);
    EXPECT_TRUE(Settings<bool>::the()->hasEnded());
    // The bool store's file is named by its type tag and must contain the key set above.
    EXPECT_NE(TestSupport::readFile(folder / ("settings." + Settings<bool>::the()->typeTag())).find("GFX_Reflections"),
              std::string::npos);
}
