// The operations behind the main menu's buttons.
#include "StateSystem/TorunaStateMainMenu.h"

#include "GUI/GuiButton.h"
#include "GUI/GuiMenuScreen.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/OnlineHighscore.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/AttributeManager.h"
#include "Settings/SettingsStores.h"
#include "StateSystem/StateManager.h"

#include <iostream>

// Same as onStartGame but with balancing mode on. The resume button stays visible from now on, so
// going back to the menu offers this run.
void TorunaStateMainMenu::onStartBalancingGame(const bool&)
{
    mStateManager->restartGame(true, true, false);
    mResumeGameButton->mVisible = true;
}

void TorunaStateMainMenu::onStartGame(const bool&)
{
    // Switches to a fresh, reset game state without balancing or demo mode.
    mStateManager->restartGame(true, false, false);
    mResumeGameButton->mVisible = true;
}

// Also switches to the game, but leaves the resume button as it is.
void TorunaStateMainMenu::startDemoMode()
{
    mStateManager->restartGame(true, false, true);
}

// Music is paused before the switch. The false passed here is where setUpRun passes true for a
// fresh run.
void TorunaStateMainMenu::onResumeGame(const bool&)
{
    mFrontend->pauseMusic();
    mStateManager->switchToState("StateGame", false);
}

void TorunaStateMainMenu::onStartMultiplayer(const bool&)
{
    std::cout << "TODO: IMPLEMENT!!" << std::endl;
}

void TorunaStateMainMenu::onSwitchToMain(const bool&) { showScreen(mMainScreen); }

void TorunaStateMainMenu::onSwitchToOptions(const bool&) { showScreen(mOptionsScreen); }

void TorunaStateMainMenu::onSwitchToCredits(const bool&) { showScreen(mCreditsScreen); }

// Both lists are refreshed before the layout, so the screen is measured with the new texts before
// it is shown.
void TorunaStateMainMenu::onSwitchToHighscore(const bool&)
{
    OnlineHighscore::updateOnlineHighscore();
    LocalHighscore::Instance()->updateLocalHighscore();
    mHighscoreScreen->updateLayout();
    showScreen(mHighscoreScreen);
}

void TorunaStateMainMenu::onQuit(const bool&) { mFrontend->quit(); }

void TorunaStateMainMenu::onRestoreSettings(const bool&) {}

// The game state ends the main loop after this frame; the stores are written
// now, in full and atomically, and write nothing more at exit, so the new
// process finds the options as the screen shows them.
void TorunaStateMainMenu::onApplySettings(const bool&)
{
    mFrontend->updateGameSettings();
    endAllSettingsStores();
}

// Fills one "AttrWiiMoteSearchText" + i attribute per line. Lines past the three given get an
// empty string, which clears any text left from an earlier message; an attribute that is not
// registered is skipped.
void TorunaStateMainMenu::setWiiLines(const std::string& l0, const std::string& l1, const std::string& l2)
{
    const std::string lines[kWiiLineCount] = {l0, l1, l2, "", ""};
    for (int i = 0; i < kWiiLineCount; ++i)
        if (auto line = AttributeManager::get<std::string>("AttrWiiMoteSearchText" + std::to_string(i)))
            line->set(lines[i]);
}

// Steering is switched on whether or not a remote is found. When one is already connected, the
// lines and the connect button keep whatever they showed before.
void TorunaStateMainMenu::onConnectWiiMote(const bool&)
{
    wii().setSteering(true, false);
    if (!wii().isConnected()) {
        mConnectMoteButton->mVisible = true;
        mConnectMoteButton->mSelectable = true;
        setWiiLines("Turn on the WiiMote.", "Then press the Enter button", "on the keyboard.");
    }
    mWiiScreen->updateLayout();
    showScreen(mWiiScreen);
}

void TorunaStateMainMenu::onSearchWiiMote(const bool&)
{
    // On success the main screen is laid out again as well. Either way the Wii screen is laid out
    // again, so its lines are re-measured with the new text.
    if (wii().connectWiiMote(2, false)) {
        mMainScreen->updateLayout();
        setWiiLines("The WiiMote has been successfully connected.", "Good luck & have fun!", "");
    } else {
        setWiiLines("Could not find the WiiMote.", "Make sure it is turned on.", "");
    }
    mWiiScreen->updateLayout();
}
