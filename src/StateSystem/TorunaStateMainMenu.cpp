/*
 * Builds the main menu's screens, shows one of them at a time through the frontend and hands it
 * the arrow keys and Enter. A long idle spell restarts the game as a demo run.
 */
#include "StateSystem/TorunaStateMainMenu.h"

#include "GUI/GuiButton.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiObject.h"
#include "Keyboard.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"

TorunaStateMainMenu::TorunaStateMainMenu(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard,
                                         std::shared_ptr<Mouse> mouse, std::shared_ptr<LuaSystem> luaSystem,
                                         std::unique_ptr<MainMenuFrontend> frontend)
    : State(stateManager, std::move(keyboard), std::move(mouse), std::move(luaSystem)),
      mMainScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mWiiScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mOptionsScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mCreditsScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mHighscoreScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mFrontend(frontend ? std::move(frontend) : std::make_unique<MainMenuFrontend>())
{
    // The screens must exist before createMenuScreens fills them, and the main one is shown only
    // after that.
    createMenuScreens();
    showScreen(mMainScreen);
}

TorunaStateMainMenu::~TorunaStateMainMenu() = default;

WiiControllerSingleton& TorunaStateMainMenu::wii()
{
    // A controller set through setWiiController takes precedence over the process-wide instance.
    return mWii != nullptr ? *mWii : *WiiControllerSingleton::Instance();
}

void TorunaStateMainMenu::showScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen)
{
    // The current screen is stored before the frontend gets it, so key handling and drawing use
    // the same screen.
    mCurrentScreen = screen;
    mFrontend->setMenuScreen(mCurrentScreen);
}

void TorunaStateMainMenu::reset()
{
    wii().setSteering(true, false);
    showScreen(mMainScreen);
    mFrontend->playMusic();
}

void TorunaStateMainMenu::activate()
{
    reset();
    GUI::GuiObject* focused = mMainScreen->getSelectedItem();
    if (mResumeGameButton->mVisible) {
        mResumeGameButton->select(focused);
    } else if (focused == nullptr || !focused->mVisible) {
        // "Resume Game" had the focus when the run it resumed ended: the first
        // visible button takes it, or no button would be lit and Enter would
        // still press the hidden one.
        if (!mMainScreen->mElements.empty())
            mMainScreen->mElements.front()->select(focused);
    }
}

void TorunaStateMainMenu::update(float seconds)
{
    // Any key held down restarts the idle count; otherwise the frame time adds to it.
    if (mKeyboard->isSomeKeyPressed())
        mIdleSeconds = 0.0;
    else
        mIdleSeconds += static_cast<double>(seconds);

    const unsigned int demoAfter = Settings<unsigned int>::the()->get("GAME_TIME_TO_DEMOMODE_SECS");
    if (mIdleSeconds >= static_cast<double>(demoAfter)) {
        // The count is zeroed before the restart, so the demo run is requested only once.
        mIdleSeconds = 0.0;
        mStateManager->restartGame(true, false, true);
    }

    mFrontend->updateMusic();
    // The frame is drawn before the keys are handled, so a key's effect shows on the next frame.
    mFrontend->render(seconds);

    // A button may switch the screen; every key goes to the screen current at
    // its turn.
    if (mKeyboard->isKeyJustPressed(KEY_UP))
        mCurrentScreen->up();
    if (mKeyboard->isKeyJustPressed(KEY_DOWN))
        mCurrentScreen->down();
    if (mKeyboard->isKeyJustPressed(KEY_LEFT))
        mCurrentScreen->left();
    if (mKeyboard->isKeyJustPressed(KEY_RIGHT))
        mCurrentScreen->right();
    if (mKeyboard->isKeyJustPressed(KEY_ENTER))
        mCurrentScreen->select();
}
