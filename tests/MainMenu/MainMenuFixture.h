/*
 * Builds a TorunaStateMainMenu on a test state manager, with a recording frontend and a game stub
 * that append to one shared call log, so tests can check which calls the menu makes and in what
 * order. SetUp resets the shared statics, installs a fake default font and the settings table,
 * builds a Wii controller on a fake backend, inserts the game stub and then builds and switches to
 * the menu. makeMenu clears the log last, so only calls made after setup count. press drives one
 * manager update with keys held, and focused, text, panelOf, child and texts read the widget tree
 * back as strings.
 */
#pragma once

#include "FakeFont.h"
#include "TempHome.h"
#include "../Scene/FakeWiiDevice.h"
#include "../StateSystem/NullStateManager.h"

#include "GUI/GuiButton.h"
#include "GUI/GuiDefaultFont.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Keyboard.h"
#include "Kit/Animations/AnimationManager.h"
#include "Mouse.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "StateSystem/State.h"
#include "StateSystem/StateManager.h"
#include "StateSystem/TorunaStateMainMenu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace MainMenuTest {

// Everything the menu asks of the game around it, in order.
inline std::vector<std::string>& calls()
{
    // A function-local static, so the frontend, the stub and the manager all write to one log that
    // outlives each test; SetUp clears it so every test starts from an empty log.
    static std::vector<std::string> sCalls;
    return sCalls;
}

// The menu takes ownership of the frontend it is given, so the fixture keeps no pointer to it and
// tests read what it saw through the static members.
class RecordingFrontend : public MainMenuFrontend
{
public:
    // Showing a screen and rendering are kept out of the call log, so the log holds only the
    // music, settings and quit requests.
    void setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen) override { shown = screen; }
    void render(float) override { ++frames; }
    void playMusic() override { calls().push_back("playMusic"); }
    void pauseMusic() override { calls().push_back("pauseMusic"); }
    void updateGameSettings() override { calls().push_back("updateGameSettings"); }
    void quit() override { calls().push_back("quit"); }

    // Static, so it outlives the frontend instance; SetUp resets both members before each test.
    static inline std::shared_ptr<GUI::GuiMenuScreen> shown;
    static inline int frames = 0;
};

// Stands in for the in-game state.
class GameStub : public State
{
public:
    using State::State;
    void reset() override { calls().push_back("game.reset"); }
    void activate() override { calls().push_back("game.activate"); }
    void deactivate() override { calls().push_back("game.deactivate"); }
    void update(float) override {}
};

class MenuManager : public NullStateManager
{
public:
    using NullStateManager::NullStateManager;
    // The three flags are logged as digits, for example restartGame(true, false, false) logs
    // "restartGame 100", and only a true first flag actually switches to the game stub.
    void restartGame(bool switchToGame, bool balancing, bool demo) override
    {
        calls().push_back("restartGame " + std::to_string(switchToGame) + std::to_string(balancing) +
                          std::to_string(demo));
        if (switchToGame)
            switchToState("StateGame", true);
    }
    // Gives the fixture the manager's keyboard, which makeMenu hands to the menu and press drives.
    std::shared_ptr<Keyboard> keyboard() const { return mKeyboard; }
};

// A menu on a manager with a stand-in game state, a fake Wii remote controller
// and a text-only default font, in a HOME of its own.
class MainMenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls().clear();
        RecordingFrontend::shown.reset();
        RecordingFrontend::frames = 0;
        Kit::Animations::AnimationManager::clear();
        GUI::GuiDefaultFont::set(std::make_shared<FakeFont>());
        registerSettingsTable();
        auto backend = std::make_unique<WiiTest::FakeWiiBackend>();
        // The raw pointer is taken before the backend moves into the controller, which then owns
        // it, so mBackend stays valid only until mWii is reset.
        mBackend = backend.get();
        mWii = std::make_unique<WiiControllerSingleton>(std::move(backend), false);
        mManager = std::make_unique<MenuManager>(std::make_shared<Keyboard>(), std::make_shared<Mouse>());
        mManager->insertState("StateGame", std::make_shared<GameStub>(mManager.get(), nullptr, nullptr, nullptr));
        makeMenu();
    }

    // Tests may call this again after changing a setting to get a menu built under that setting;
    // mMenu is a raw pointer, because the manager holds the menu once it is inserted.
    void makeMenu()
    {
        auto menu = std::make_shared<TorunaStateMainMenu>(mManager.get(), mManager->keyboard(), nullptr, nullptr,
                                                          std::make_unique<RecordingFrontend>());
        menu->setWiiController(mWii.get());
        mMenu = menu.get();
        mManager->insertState("StateMainMenu", menu);
        mManager->switchToState("StateMainMenu", false);
        // Cleared after the switch, so calls made while the menu is shown for the first time are
        // not in the log a test checks.
        calls().clear();
    }

    // The manager goes first: the menu it owns holds a raw pointer to the Wii controller, which
    // must still exist while the menu is destroyed.
    void TearDown() override
    {
        mManager.reset();
        mWii.reset();
        GUI::GuiDefaultFont::set(nullptr);
        Kit::Animations::AnimationManager::clear();
    }

    // One frame with the keys pressed in it.
    void press(std::initializer_list<eKey> keys, float seconds = 0.02f)
    {
        // Keys are held for exactly one update and released afterwards, so each call is one frame
        // and a key does not stay down into the next press.
        for (eKey key : keys)
            mManager->keyboard()->setKeyPressed(key);
        mManager->update(seconds);
        for (eKey key : keys)
            mManager->keyboard()->setKeyReleased(key);
    }

    std::string focused() const
    {
        auto* label = dynamic_cast<GUI::GuiString*>(mMenu->currentScreen()->getSelectedItem());
        return label ? text(*label) : std::string("<none>");
    }

    static std::string text(const GUI::GuiObject& object)
    {
        auto* label = dynamic_cast<const GUI::GuiString*>(&object);
        // Reads the value of the attribute the label is bound to; any widget that is not a label,
        // such as a nested panel, reads as "<panel>".
        return label ? label->mAttribute->value : std::string("<panel>");
    }

    static std::shared_ptr<GUI::GuiPanel> panelOf(const GUI::GuiMenuScreen& screen)
    {
        // Assumes the screen's first element is its panel: at(0) throws on an empty screen, and
        // the cast gives null for any other widget type.
        return std::dynamic_pointer_cast<GUI::GuiPanel>(screen.mElements.at(0));
    }

    static std::shared_ptr<GUI::GuiObject> child(const GUI::GuiPanel& panel, std::size_t i)
    {
        // The children are walked with std::next, so i must be below the number of children.
        return *std::next(panel.mChildren.begin(), static_cast<std::ptrdiff_t>(i));
    }

    static std::vector<std::string> texts(const GUI::GuiPanel& panel)
    {
        std::vector<std::string> result;
        for (const auto& object : panel.mChildren)
            result.push_back(text(*object));
        return result;
    }

    TestSupport::TempHome mHome{"toruna-menu"};
    WiiTest::FakeWiiBackend* mBackend = nullptr;
    std::unique_ptr<WiiControllerSingleton> mWii;
    std::unique_ptr<MenuManager> mManager;
    TorunaStateMainMenu* mMenu = nullptr;
};

} // namespace MainMenuTest
