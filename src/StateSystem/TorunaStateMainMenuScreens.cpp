// The main, Wii remote and options screens of the main menu.
#include "StateSystem/TorunaStateMainMenu.h"

#include "GUI/GuiButton.h"
#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Settings/AttributeManager.h"
#include "Settings/Resolution.h"
#include "StateSystem/MenuWidgets.h"

using MenuWidgets::addLabel;
using MenuWidgets::makePanel;

namespace {

// Every button handler is one member operation bound to this menu.
std::shared_ptr<Signals::IFunctionBinding<bool>> handler(TorunaStateMainMenu* menu,
                                                         void (TorunaStateMainMenu::*operation)(const bool&))
{
    return Signals::bind<TorunaStateMainMenu, bool>(menu, operation);
}

} // namespace

// Builds each of the five screens and attaches it to its screen member, in the order that
// onSwitchTo* later shows them.
void TorunaStateMainMenu::createMenuScreens()
{
    createMainScreen();
    createWiiScreen();
    createOptionsScreen();
    createHighscoreScreen();
    createCreditsScreen();
}

void TorunaStateMainMenu::createMainScreen()
{
    auto panel = makePanel(1, 1, std::make_shared<GUI::GuiFlowLayout>(1, 0.001f));
    addLabel(panel, "T O R U N A", "MainLabel", 0.1f, 1, 1);
    mResumeGameButton = addButton(panel, "Resume Game", handler(this, &TorunaStateMainMenu::onResumeGame));
    // Hidden until a run exists. The start actions and the manager's setResumeGameVisible show it.
    mResumeGameButton->mVisible = false;
    // "Start New Game" runs in balancing mode and is the button selected when the screen opens.
    addButton(panel, "Start New Game", handler(this, &TorunaStateMainMenu::onStartBalancingGame))->select(nullptr);
    addButton(panel, "Connect a WiiMote", handler(this, &TorunaStateMainMenu::onConnectWiiMote));
    addButton(panel, "Options", handler(this, &TorunaStateMainMenu::onSwitchToOptions));
    addButton(panel, "Highscore", handler(this, &TorunaStateMainMenu::onSwitchToHighscore));
    addButton(panel, "Credits", handler(this, &TorunaStateMainMenu::onSwitchToCredits));
    addButton(panel, "Quit", handler(this, &TorunaStateMainMenu::onQuit));
    mMainScreen->attachGuiElement(panel);
}

void TorunaStateMainMenu::createWiiScreen()
{
    auto panel = makePanel(1, 1, std::make_shared<GUI::GuiFlowLayout>(1, 0.001f));
    // At its scale the heading is wider than the screen: it is made to fit.
    MenuWidgets::fitWidth(*addLabel(panel, "Connect a WiiMote", "WiiLabel", 0.1f, 1, 1), MenuWidgets::kHeadingWidth);
    panel->updateLayout();
    mConnectMoteButton = addButton(panel, "Connect a mote", handler(this, &TorunaStateMainMenu::onSearchWiiMote));
    // The only selectable item at first. onConnectWiiMote makes it visible and selectable again
    // when no remote is connected.
    mConnectMoteButton->select(nullptr);
    // One label per line, named WiiMoteSearchText0 onward and connected to "Attr" plus that name,
    // which is the attribute setWiiLines writes.
    for (int i = 0; i < kWiiLineCount; ++i) {
        const std::string name = "WiiMoteSearchText" + std::to_string(i);
        auto line = MenuWidgets::makeLabel("", name, 0.03f, 0, 1);
        AttributeManager::connect<std::string, std::string>("Attr" + name, name);
        line->updateLayout();
        panel->addChild(line);
    }
    addButton(panel, " <<< Back", handler(this, &TorunaStateMainMenu::onSwitchToMain));
    mWiiScreen->attachGuiElement(panel);
}

void TorunaStateMainMenu::createOptionsScreen()
{
    // A title, then the Back button, then the settings grid, in the order they are added to the
    // panel.
    auto panel = makePanel(1, 1, std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));
    addLabel(panel, "Options", "OptionsLabel", 0.1f, 1, 1);

    // Two columns, so each combo box sits in a row of its own; Restore and Apply then share the
    // last row.
    auto grid = makePanel(1, 0, std::make_shared<GUI::GuiFlowGridLayout>(2, 0.01f));
    // The template argument is the setting's value type, and the last string is its key in the
    // settings table.
    addComboBox<Resolution>(grid, "Resolution", "Resolution");
    addComboBox<bool>(grid, "Fullscreen", "GFX_FULLSCREEN");
    addComboBox<int>(grid, "Texture Quality", "GFX_TextureQuality");
    addComboBox<bool>(grid, "Reflections", "GFX_Reflections");
    addComboBox<int>(grid, "Reflections Quality", "GFX_ReflectionQuality");
    addComboBox<bool>(grid, "Smooth Control", "PLAYER_SmoothControl");
    addComboBox<bool>(grid, "Wii Motion Sensing", "PLAYER_WiiMotionSensing");
    addComboBox<float>(grid, "Music", "SOUND_MaxMusicVolume");
    addComboBox<float>(grid, "SFX", "SOUND_MaxEffectVolume");
    addButton(grid, "Restore", handler(this, &TorunaStateMainMenu::onRestoreSettings));
    addButton(grid, "Apply", handler(this, &TorunaStateMainMenu::onApplySettings));

    // Added before the grid, so it comes first in the panel's flow, and it is the button selected
    // when the screen opens.
    addButton(panel, " <<< Back", handler(this, &TorunaStateMainMenu::onSwitchToMain))->select(nullptr);
    panel->addChild(grid);
    mOptionsScreen->attachGuiElement(panel);
}
