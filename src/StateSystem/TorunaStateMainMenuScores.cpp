// The highscore and credits screens of the main menu.
#include "StateSystem/TorunaStateMainMenu.h"

#include "Font/String.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"
#include "StateSystem/MenuWidgets.h"

#include <algorithm>
#include <vector>

using MenuWidgets::addLabel;
using MenuWidgets::makeLabel;
using MenuWidgets::makePanel;

namespace {

// A highscore line named `name`, following the attribute "Attr" + name.
std::shared_ptr<GUI::GuiString> highscoreLine(const std::string& name)
{
    auto line = makeLabel("loading score...", name, 0.03f, 1, 1);
    AttributeManager::connect<std::string, std::string>("Attr" + name, name);
    line->updateLayout();
    return line;
}

} // namespace

void TorunaStateMainMenu::createHighscoreScreen()
{
    auto panel = makePanel(1, 1, std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));
    addLabel(panel, "Highscore", "HighscoreLabel", 0.1f, 1, 1);
    auto lists = makePanel(1, 0, std::make_shared<GUI::GuiFlowLayout>(0, 0.1f));

    const bool rozeridu = Settings<bool>::the()->get("MODES_ROZERIDU_ACTIVE");
    if (!rozeridu) {
        auto local = makePanel(2, 0, std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));
        addLabel(local, "Local", "LocalHighscoreLabel", 0.03f, 1, 0);
        for (int i = 0; i < 10; ++i)
            local->addChild(highscoreLine("LocalHighscoreText" + std::to_string(i)));
        lists->addChild(local);
    }

    auto online = makePanel(0, 0, std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));
    addLabel(online, rozeridu ? "" : "Online", "OnlineHighscoreLabel", 0.03f, 1, 1);
    // Every line asks for the font; the font cache loads the file once.
    for (int i = 0; i < 10; ++i) {
        auto line = highscoreLine("OnlineHighscoreText" + std::to_string(i));
        if (auto font = mFrontend->loadFont("DejavuMono.ttf"))
            line->mString->mFont = font;
        online->addChild(line);
    }
    lists->addChild(online);

    panel->addChild(lists);
    addButton(panel, "Back", Signals::bind<TorunaStateMainMenu, bool>(this, &TorunaStateMainMenu::onSwitchToMain))
        ->select(nullptr);
    mHighscoreScreen->attachGuiElement(panel);
}

void TorunaStateMainMenu::createCreditsScreen()
{
    auto panel = makePanel(1, 0, std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));
    addLabel(panel, "Credits", "CreditsLabel", 0.1f, 1, 1);
    // A thin gap: at the heading's size the list would push " Back" off the bottom.
    addLabel(panel, "", "", 0.01f, 1, 1);
    auto grid = makePanel(1, 0, std::make_shared<GUI::GuiFlowGridLayout>(2, 0.001f));

    // The open-source projects the game stands on, and what each does for it.
    std::vector<CreditsNames> credits = {
        {"Qt", "Core/Gui", "", "files, texts and pictures"},
        {"GLFW", "3.3", "", "window, keyboard and mouse"},
        {"GLEW", "", "", "OpenGL extension loading"},
        {"Mesa", "3D", "", "OpenGL on every machine"},
        {"Lua", "5.1", "", "game rules and track scripts"},
        {"FreeType", "2", "", "the glyphs of the fonts"},
        {"OpenAL", "Soft", "", "sound and music output"},
        {"Ogg", "Vorbis", "libvorbisfile", "music decoding"},
        {"cURL", "", "libcurl", "online highscore requests"},
        {"OpenGL", "Mathematics", "glm", "vectors and matrices"},
        {"DejaVu", "Fonts", "", "the highscore list's font"},
        {"xwiimote", "", "libxwiimote", "Wii remote input"},
        {"Google", "Test", "gtest", "the tests"},
        {"Google", "Benchmark", "", "the benchmarks"},
        {"X.Org", "Xvfb", "", "the test screen"},
        {"CMake", "", "", "the build"},
        {"Debian", "GNU/Linux", "", "the platform"},
    };
    std::sort(credits.begin(), credits.end(), &TorunaStateMainMenu::sortByFullNameLength);

    for (const CreditsNames& entry : credits) {
        auto names = makePanel(2, 0, std::make_shared<GUI::GuiFlowGridLayout>(3, 0.008f));
        names->addChild(entry.mFirstName);
        names->addChild(entry.mLastName);
        names->addChild(entry.mNickname);
        grid->addChild(names);
        grid->addChild(entry.mRole);
    }
    panel->addChild(grid);
    addButton(panel, " Back", Signals::bind<TorunaStateMainMenu, bool>(this, &TorunaStateMainMenu::onSwitchToMain))
        ->select(nullptr);
    // The list fills the screen from its top: the heading keeps a margin from
    // the window's edge, and the texts shrink a little to make room for it.
    const float room = 1.0f - 2.0f * MenuWidgets::kScreenMargin;
    MenuWidgets::fitHeight(*panel, room);
    panel->mRect = {0.0f, MenuWidgets::kScreenMargin, 1.0f, room};
    panel->updateLayout();
    mCreditsScreen->attachGuiElement(panel);
}
