// The five menu screens: their widgets in order, texts, scales, alignments,
// focus and hidden state.
#include "MainMenuFixture.h"

#include "GUI/GuiComboBox.h"
#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiFlowLayout.h"
#include "Settings/AttributeManager.h"

using namespace MainMenuTest;
using Strings = std::vector<std::string>;

namespace {

using MainMenuScreens = MainMenuFixture;

// The expected scale and the horizontal and vertical alignment codes of a label.
struct Look
{
    float scale;
    int horizontal;
    int vertical;
};

// The ASSERT returns only from this helper and not from the test; every message names the label by
// the value of its bound attribute, and the foreground is always checked for white.
void expectLook(const GUI::GuiObject& object, Look look)
{
    auto* label = dynamic_cast<const GUI::GuiString*>(&object);
    ASSERT_NE(label, nullptr) << object.mName;
    EXPECT_FLOAT_EQ(label->mScale, look.scale) << label->mAttribute->value;
    EXPECT_EQ(label->mHorizontalAlignment, look.horizontal) << label->mAttribute->value;
    EXPECT_EQ(label->mVerticalAlignment, look.vertical) << label->mAttribute->value;
    EXPECT_EQ(label->mNormalColorPalette.foreground, glm::vec4(1.0f)) << label->mAttribute->value;
}

} // namespace

TEST_F(MainMenuScreens, MainScreenHasHeadingAndSevenButtonsWithResumeHidden)
{
    // The panel holds the heading followed by seven buttons, with Resume Game as child 1.
    auto panel = panelOf(*mMenu->mMainScreen);
    EXPECT_EQ(texts(*panel), (Strings{"T O R U N A", "Resume Game", "Start New Game", "Connect a WiiMote", "Options",
                                      "Highscore", "Credits", "Quit"}));
    EXPECT_EQ(panel->mHorizontalAlignment, 1);
    EXPECT_EQ(panel->mVerticalAlignment, 1);
    auto* flow = dynamic_cast<GUI::GuiFlowLayout*>(panel->mLayout.get());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->mDirection, 1);
    EXPECT_FLOAT_EQ(flow->mSpacing, 0.001f);
    expectLook(*child(*panel, 0), {0.1f, 1, 1});
    // Children 1 to 7 are the buttons; only child 1, Resume Game, is hidden.
    for (std::size_t i = 1; i < 8; ++i) {
        expectLook(*child(*panel, i), {0.05f, 0, 1});
        auto button = std::dynamic_pointer_cast<GUI::GuiButton>(child(*panel, i));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->mSelectable);
        EXPECT_FALSE(button->mToggle);
        EXPECT_EQ(button->mVisible, i != 1);
    }
    // Compares pointers, so the menu's Resume Game member must be the same object as child 1 of
    // the panel.
    EXPECT_EQ(mMenu->mResumeGameButton, child(*panel, 1));
    // Focus is expected on Start New Game, the first visible button.
    EXPECT_EQ(focused(), "Start New Game");
    EXPECT_EQ(mMenu->currentScreen(), mMenu->mMainScreen);
    // The main screen reaches the frontend during the switch that makeMenu makes.
    EXPECT_EQ(RecordingFrontend::shown, mMenu->mMainScreen);
}

TEST_F(MainMenuScreens, WiiScreenShowsFiveLinesFollowingTheirSources)
{
    // Children 2 to 6 are five lines bound to attributes: line k is child k + 2, so
    // AttrWiiMoteSearchText3 shows in child 5.
    auto panel = panelOf(*mMenu->mWiiScreen);
    EXPECT_EQ(texts(*panel), (Strings{"Connect a WiiMote", "Connect a mote", "", "", "", "", "", " <<< Back"}));
    EXPECT_EQ(mMenu->mConnectMoteButton, child(*panel, 1));
    EXPECT_TRUE(mMenu->mConnectMoteButton->mHighlighted);
    for (std::size_t i = 2; i < 7; ++i)
        expectLook(*child(*panel, i), {0.03f, 0, 1});
    AttributeManager::get<std::string>("AttrWiiMoteSearchText3")->set("line three");
    // Setting the attribute changes the label's text at once, with no update or redraw in between.
    EXPECT_EQ(text(*child(*panel, 5)), "line three");
}

TEST_F(MainMenuScreens, OptionsScreenHasNineRowsOfLabelAndComboBoxThenRestoreAndApply)
{
    // The panel holds the heading, the Back button and a grid of two columns.
    auto panel = panelOf(*mMenu->mOptionsScreen);
    ASSERT_EQ(panel->mChildren.size(), 3u);
    EXPECT_EQ(text(*child(*panel, 0)), "Options");
    EXPECT_EQ(text(*child(*panel, 1)), " <<< Back");
    EXPECT_TRUE(child(*panel, 1)->mHighlighted);
    auto grid = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*panel, 2));
    ASSERT_NE(grid, nullptr);
    auto* layout = dynamic_cast<GUI::GuiFlowGridLayout*>(grid->mLayout.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->mColumns, 2u);
    // The grid holds 20 children: 9 rows of a caption and a combo box make 18, then Restore is
    // child 18 and Apply is child 19.
    ASSERT_EQ(grid->mChildren.size(), 20u);
    const Strings captions = {"Resolution",     "Fullscreen",         "Texture Quality",
                              "Reflections",    "Reflections Quality", "Smooth Control",
                              "Wii Motion Sensing", "Music",          "SFX"};
    for (std::size_t row = 0; row < captions.size(); ++row) {
        // In each row, child 2 * row is the caption with a colon and child 2 * row + 1 is the
        // combo box.
        EXPECT_EQ(text(*child(*grid, 2 * row)), captions[row] + ":");
        expectLook(*child(*grid, 2 * row), {0.03f, 0, 1});
        auto box = std::dynamic_pointer_cast<GUI::GuiComboBox>(child(*grid, 2 * row + 1));
        ASSERT_NE(box, nullptr) << captions[row];
        // The box must be bound to the very attribute object that AttributeManager returns for
        // "<caption>BoxAttrib".
        EXPECT_EQ(box->mAttribute, AttributeManager::get<std::string>(captions[row] + "BoxAttrib"));
        EXPECT_EQ(box->mDirection, GUI::GuiComboBox::eHorizontal);
        EXPECT_EQ(box->mHighlightedColorPalette.foreground, glm::vec4(1, 0, 0, 1));
        expectLook(*box, {0.03f, 0, 1});
    }
    EXPECT_EQ(text(*child(*grid, 18)), "Restore");
    EXPECT_EQ(text(*child(*grid, 19)), "Apply");
    // The combo box shows the setting's option.
    EXPECT_EQ(text(*child(*grid, 3 * 2 + 1)), Settings<bool>::the()->get("GFX_Reflections") ? "On" : "Off");
}

TEST_F(MainMenuScreens, HighscoreScreenHasLocalAndOnlineColumns)
{
    // The panel holds the heading, a panel of columns and Back; each column holds its title
    // followed by ten lines.
    auto panel = panelOf(*mMenu->mHighscoreScreen);
    ASSERT_EQ(panel->mChildren.size(), 3u);
    EXPECT_EQ(text(*child(*panel, 0)), "Highscore");
    EXPECT_EQ(text(*child(*panel, 2)), "Back");
    EXPECT_TRUE(child(*panel, 2)->mHighlighted);
    auto lists = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*panel, 1));
    ASSERT_EQ(lists->mChildren.size(), 2u);
    auto local = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*lists, 0));
    auto online = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*lists, 1));
    ASSERT_EQ(local->mChildren.size(), 11u);
    ASSERT_EQ(online->mChildren.size(), 11u);
    EXPECT_EQ(text(*child(*local, 0)), "Local");
    EXPECT_EQ(text(*child(*online, 0)), "Online");
    // Each line shows its source at once: empty until the highscore code writes it.
    EXPECT_EQ(text(*child(*local, 1)), "");
    AttributeManager::get<std::string>("AttrOnlineHighscoreText9")->set("10. someone 42");
    // Line k of a column is child k + 1, so AttrOnlineHighscoreText9 shows in child 10 of the
    // online column.
    EXPECT_EQ(text(*child(*online, 10)), "10. someone 42");
    AttributeManager::get<std::string>("AttrLocalHighscoreText0")->set(" 1. me 99");
    EXPECT_EQ(text(*child(*local, 1)), " 1. me 99");
}

TEST_F(MainMenuScreens, RozeriduModeShowsOnlyTheOnlineColumnWithoutHeading)
{
    // The menu reads the setting when it is built, so makeMenu rebuilds the menu after the setting
    // is changed.
    Settings<bool>::the()->set("MODES_ROZERIDU_ACTIVE", true);
    makeMenu();
    auto lists = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*panelOf(*mMenu->mHighscoreScreen), 1));
    ASSERT_EQ(lists->mChildren.size(), 1u);
    auto online = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*lists, 0));
    EXPECT_EQ(online->mChildren.size(), 11u);
    // In this mode there is a single column, and its title child is kept with empty text.
    EXPECT_EQ(text(*child(*online, 0)), "");
}

TEST_F(MainMenuScreens, CreditsListSeventeenEntriesShortestNameFirst)
{
    // The panel holds the heading, an empty line, the grid of names and roles, and Back.
    auto panel = panelOf(*mMenu->mCreditsScreen);
    ASSERT_EQ(panel->mChildren.size(), 4u);
    EXPECT_EQ(text(*child(*panel, 0)), "Credits");
    EXPECT_EQ(text(*child(*panel, 1)), "");
    EXPECT_EQ(text(*child(*panel, 3)), " Back");
    EXPECT_TRUE(child(*panel, 3)->mHighlighted);
    auto grid = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*panel, 2));
    // 34 children, which is 17 rows of a names panel followed by a role label.
    ASSERT_EQ(grid->mChildren.size(), 34u);
    std::size_t previous = 0;
    int nicknames = 0;
    for (std::size_t row = 0; row < 17; ++row) {
        auto names = std::dynamic_pointer_cast<GUI::GuiPanel>(child(*grid, 2 * row));
        ASSERT_NE(names, nullptr);
        ASSERT_EQ(names->mChildren.size(), 3u);
        const std::string first = text(*child(*names, 0));
        const std::string last = text(*child(*names, 1));
        const std::string nick = text(*child(*names, 2));
        // Every last name ends in two blanks.
        EXPECT_EQ(last.substr(last.size() - 2), "  ");
        const std::size_t length = first.size() + last.size() + nick.size();
        // The summed length of the three parts, with the last name's two blanks included, must
        // never shrink from one row to the next, so entries run from the shortest to the longest.
        EXPECT_GE(length, previous) << first;
        previous = length;
        nicknames += nick.empty() ? 0 : 1;
        EXPECT_EQ(child(*names, 2)->mNormalColorPalette.foreground, glm::vec4(1, 0.5f, 0.2f, 1));
        auto role = child(*grid, 2 * row + 1);
        EXPECT_FALSE(text(*role).empty());
        EXPECT_EQ(role->mHorizontalAlignment, 0);
        EXPECT_EQ(role->mNormalColorPalette.foreground, glm::vec4(0.3f, 1, 0.3f, 1));
    }
    // Exactly five of the seventeen entries have a nickname.
    EXPECT_EQ(nicknames, 5);
}

TEST_F(MainMenuScreens, CreditsFullNameLengthCountsTheTwoBlanks)
{
    struct Case
    {
        const char* first;
        const char* last;
        const char* nick;
        int length;
    };
    // The length counts the first name, the last name with its two blanks, and the nickname: "abc"
    // + "defg" + "" gives 3 + 4 + 2 = 9, and "a" + "" + "nick" gives 1 + 0 + 2 + 4 = 7.
    for (const Case& c : {Case{"ab", "cd", "", 6}, Case{"abc", "defg", "", 9}, Case{"a", "", "nick", 7}}) {
        const TorunaStateMainMenu::CreditsNames entry(c.first, c.last, c.nick, "role");
        EXPECT_EQ(entry.mFullNameLength, c.length) << c.first;
        EXPECT_EQ(entry.mLastName->mAttribute->value, std::string(c.last) + "  ");
        EXPECT_FLOAT_EQ(entry.mRole->mScale, 0.02f);
    }
    const TorunaStateMainMenu::CreditsNames shorter("ab", "cd", "", "x");
    const TorunaStateMainMenu::CreditsNames longer("abc", "cd", "", "x");
    // The comparison is strict: an entry never sorts before an entry of equal length, itself
    // included.
    EXPECT_TRUE(TorunaStateMainMenu::sortByFullNameLength(shorter, longer));
    EXPECT_FALSE(TorunaStateMainMenu::sortByFullNameLength(longer, shorter));
    EXPECT_FALSE(TorunaStateMainMenu::sortByFullNameLength(shorter, shorter));
}
