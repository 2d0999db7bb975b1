#pragma once

#include "StateSystem/MainMenuFrontend.h"
#include "StateSystem/State.h"

#include <memory>
#include <string>

class WiiControllerSingleton;

namespace GUI {
class GuiButton;
class GuiMenuScreen;
class GuiString;
} // namespace GUI

// The main menu: current when the program starts and whenever a run is left.
// It shows one of its five screens (main, Wii remote connection, options,
// highscore, credits) over its background, routes the arrow keys and Enter to
// that screen, and starts a demo run when no key has been down for
// GAME_TIME_TO_DEMOMODE_SECS seconds. The buttons call the on... operations.
// The passes, the music, the game state's settings hand-over and the window
// are reached through the frontend.
class TorunaStateMainMenu : public State
{
public:
    // One line of the credits screen. The four labels pass into the ownership of
    // the credits panels when the screen is built.
    struct CreditsNames
    {
        // The last name is shown followed by two blanks; an empty nickname gives an
        // empty label.
        CreditsNames(std::string firstName, std::string lastName, std::string nickname, std::string role);

        std::shared_ptr<GUI::GuiString> mFirstName;
        std::shared_ptr<GUI::GuiString> mLastName;
        std::shared_ptr<GUI::GuiString> mNickname;
        std::shared_ptr<GUI::GuiString> mRole;
        // Characters of the first name, the last name with its two blanks and the
        // nickname.
        int mFullNameLength = 0;
    };

    // The number of credits entries.
    static constexpr int kCreditsCount = 17;
    static constexpr int kWiiLineCount = 5;

    // Builds the five screens and shows the main one. Without a frontend nothing
    // is drawn or played.
    TorunaStateMainMenu(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard, std::shared_ptr<Mouse> mouse,
                        std::shared_ptr<LuaSystem> luaSystem, std::unique_ptr<MainMenuFrontend> frontend = nullptr);
    ~TorunaStateMainMenu() override;

    // Back to the main screen, the remote drives the menu with its buttons, the
    // music plays.
    void reset() override;
    // As reset(); a visible "Resume Game" button takes the focus. A hidden
    // one that holds it gives it to the first visible button.
    void activate() override;
    void deactivate() override {}
    // Idle timer (demo run), music, the frame, then Up, Down, Left, Right, Enter.
    void update(float seconds) override;

    // Button operations.
    void onResumeGame(const bool&);
    void onStartBalancingGame(const bool&);
    void onStartGame(const bool&);
    void startDemoMode();
    void onStartMultiplayer(const bool&);
    void onConnectWiiMote(const bool&);
    void onSearchWiiMote(const bool&);
    void onSwitchToMain(const bool&);
    void onSwitchToOptions(const bool&);
    void onSwitchToHighscore(const bool&);
    void onSwitchToCredits(const bool&);
    void onRestoreSettings(const bool&);
    void onApplySettings(const bool&);
    void onQuit(const bool&);

    static bool sortByFullNameLength(const CreditsNames& a, const CreditsNames& b);
    static bool sortByFirstName(const CreditsNames& a, const CreditsNames& b);
    static bool sortByLastName(const CreditsNames& a, const CreditsNames& b);

    // The Wii remote controller the menu connects and configures (the
    // process-wide one unless another was set).
    void setWiiController(WiiControllerSingleton* wii) { mWii = wii; }

    const std::shared_ptr<GUI::GuiMenuScreen>& currentScreen() const { return mCurrentScreen; }
    double idleSeconds() const { return mIdleSeconds; }

    std::shared_ptr<GUI::GuiMenuScreen> mMainScreen;
    std::shared_ptr<GUI::GuiMenuScreen> mWiiScreen;
    std::shared_ptr<GUI::GuiMenuScreen> mOptionsScreen;
    std::shared_ptr<GUI::GuiMenuScreen> mCreditsScreen;
    std::shared_ptr<GUI::GuiMenuScreen> mHighscoreScreen;
    // The game state shows and hides it: visible while a run can be resumed.
    std::shared_ptr<GUI::GuiButton> mResumeGameButton;
    std::shared_ptr<GUI::GuiButton> mConnectMoteButton;

private:
    void createMenuScreens();
    void createMainScreen();
    void createWiiScreen();
    void createOptionsScreen();
    void createHighscoreScreen();
    void createCreditsScreen();

    void showScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen);
    void setWiiLines(const std::string& l0, const std::string& l1, const std::string& l2);
    WiiControllerSingleton& wii();

    std::unique_ptr<MainMenuFrontend> mFrontend;
    std::shared_ptr<GUI::GuiMenuScreen> mCurrentScreen;
    WiiControllerSingleton* mWii = nullptr;
    double mIdleSeconds = 0.0;
};
