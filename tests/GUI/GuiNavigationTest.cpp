/*
 * Checks arrow-key focus movement on a GuiMenuScreen through the direction graphs of nested
 * panels. The fixture builds a root column holding a title that cannot take focus, a column panel
 * with three buttons and a row panel with two. The root is attached to the screen, which gathers
 * the selectable objects, and then Play gets the focus. The tests also cover hidden and
 * unselectable widgets, panels that refuse focus, grids, the screen's list-based selection with
 * wrap-around, and a child that outlives its panel.
 */
#include "GuiTestSupport.h"

#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GUI;
using GuiTest::item;

namespace {

// A menu page as the game builds them: a title label above a column of buttons, and a
// row of two buttons below, all in one top-level column.
class GuiNavigationTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, as it prepares what every GUI test needs.
        GuiFixture::SetUp();
        root = std::make_shared<GuiPanel>("Root");
        root->setLayout(std::make_shared<GuiFlowLayout>(1, 0.01f));
        // The false argument leaves the title unable to take the focus, which the first navigation
        // step relies on.
        title = item("Title", 0.5f, 0.1f, false);
        root->addChild(title);
        column = std::make_shared<GuiPanel>("Column");
        for (const char* name : {"Play", "Options", "Credits"}) {
            buttons.push_back(item(name, 0.3f, 0.05f));
            column->addChild(buttons.back());
        }
        root->addChild(column);
        row = std::make_shared<GuiPanel>("Row");
        row->setLayout(std::make_shared<GuiFlowLayout>(0, 0.1f));
        for (const char* name : {"Apply", "Back"}) {
            rowButtons.push_back(item(name, 0.1f, 0.05f));
            row->addChild(rowButtons.back());
        }
        root->addChild(row);
        // Attaching comes before the focus is set, so the screen's selectable list already holds
        // every widget.
        screen.attachGuiElement(root);
        // With nullptr there is no previous widget to leave, so Play only gains the highlight.
        buttons[0]->select(nullptr);
    }

    // The widget the screen reports as focused, looked up through its elements.
    GuiObject* focus() { return screen.getSelectedItem(); }

    GuiMenuScreen screen;
    std::shared_ptr<GuiPanel> root, column, row;
    std::shared_ptr<GuiObject> title;
    std::vector<std::shared_ptr<GuiObject>> buttons, rowButtons;
};

} // namespace

TEST_F(GuiNavigationTest, ArrowKeysWalkTheDirectionGraphsAcrossPanels)
{
    struct Step
    {
        // A pointer to the screen's key handler, so one loop can replay the whole key sequence.
        void (GuiMenuScreen::*key)();
        const char* expected;
    };
    const Step steps[] = {
        {&GuiMenuScreen::up, "Play"},      // the title above cannot take the focus, nor can anything above
        {&GuiMenuScreen::down, "Options"}, //
        {&GuiMenuScreen::down, "Credits"}, //
        {&GuiMenuScreen::down, "Apply"},   // leaves the column: the row passes it to its first child
        {&GuiMenuScreen::right, "Back"},   //
        {&GuiMenuScreen::right, "Back"},   // nothing to the right, anywhere
        {&GuiMenuScreen::up, "Play"},      // the column takes it and passes it to its first child
        {&GuiMenuScreen::left, "Play"},    //
    };
    for (const Step& step : steps) {
        (screen.*step.key)();
        ASSERT_NE(focus(), nullptr);
        EXPECT_EQ(focus()->mName, step.expected);
    }
    // Exactly one widget holds the focus.
    int highlighted = 0;
    // The list also holds the panels, so this checks that none of them kept a highlight.
    for (auto* object : screen.mSelectableObjects)
        highlighted += object->mHighlighted ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
}

TEST_F(GuiNavigationTest, HiddenAndUnselectableWidgetsAreSkipped)
{
    // With Options hidden, down from Play skips to Credits.
    buttons[1]->mVisible = false;
    screen.down();
    EXPECT_EQ(focus()->mName, "Credits");
    // A widget that cannot take the focus stops a walk only at the panel's edge.
    buttons[0]->mSelectable = false;
    // Options is hidden and Play cannot take focus, and above them only the unselectable title
    // remains, so the focus stays on Credits.
    screen.up();
    EXPECT_EQ(focus()->mName, "Credits");
}

TEST_F(GuiNavigationTest, AFocusedWidgetThatIsHiddenKeepsTheFocus)
{
    // Hiding the focused widget leaves the focus on it, and down still moves on from there.
    buttons[0]->mVisible = false;
    EXPECT_EQ(focus(), buttons[0].get());
    screen.down();
    EXPECT_EQ(focus()->mName, "Options");
}

TEST_F(GuiNavigationTest, APanelWithoutFocusableChildrenIgnoresSelect)
{
    for (auto& button : rowButtons)
        button->mSelectable = false;
    // Every row child refuses focus, so the row has nothing to pass the focus to: Play keeps it
    // and its highlight.
    row->select(buttons[0].get());
    EXPECT_EQ(focus(), buttons[0].get());
    EXPECT_TRUE(buttons[0]->mHighlighted);
    // Down from the last button finds nothing below that can take the focus.
    screen.down();
    // Play to Options, then Options to Credits, and the third press finds no taker in the row.
    screen.down();
    screen.down();
    EXPECT_EQ(focus()->mName, "Credits");
}

TEST_F(GuiNavigationTest, GridMovePassesToTheEnclosingPanelWhereAColumnEnds)
{
    // The grid's two columns hold A and B in the first row and C alone in the second. The outer
    // panel uses its default layout and places After below the grid.
    auto outer = std::make_shared<GuiPanel>("Outer");
    auto grid = std::make_shared<GuiPanel>("Grid");
    grid->setLayout(std::make_shared<GuiFlowGridLayout>(2, 0.01f));
    std::vector<std::shared_ptr<GuiObject>> cells;
    for (const char* name : {"A", "B", "C"}) {
        cells.push_back(item(name, 0.1f, 0.1f));
        grid->addChild(cells.back());
    }
    outer->addChild(grid);
    auto after = item("After", 0.1f, 0.1f);
    outer->addChild(after);
    GuiMenuScreen gridScreen;
    gridScreen.attachGuiElement(outer);
    cells[1]->select(nullptr);
    // B's cell has no neighbour below, so the move leaves the grid and reaches the outer panel's
    // next child.
    gridScreen.down(); // B has no child below it in the grid
    EXPECT_EQ(gridScreen.getSelectedItem(), after.get());
    gridScreen.up();
    EXPECT_EQ(gridScreen.getSelectedItem(), cells[0].get()); // the grid hands it to its first child
    gridScreen.down();
    EXPECT_EQ(gridScreen.getSelectedItem(), cells[2].get());
}

TEST_F(GuiNavigationTest, FocusTwoLevelsDownIsFoundAndEnterReachesIt)
{
    // Counts how often the screen's select reaches it, to show the key arrives at the focused
    // widget.
    struct Pressable : GuiObject
    {
        using GuiObject::GuiObject;
        void onSelect() override { ++presses; }
        int presses = 0;
    };
    auto pressable = std::make_shared<Pressable>("Pressable");
    pressable->mSelectable = true;
    // Added after the screen was attached, two panels below the root.
    column->addChild(pressable);
    // Takes the focus from Play, which loses its highlight.
    pressable->select(focus());
    // The root finds the focus two levels down.
    EXPECT_EQ(root->getSelectedObject(), pressable.get());
    screen.select();
    EXPECT_EQ(pressable->presses, 1);
}

// The screen acts only through the focus in its first element. With no element or no focus there,
// every key is a no-op.
TEST_F(GuiNavigationTest, ScreensIgnoreKeysWithoutAFocusInTheirFirstElement)
{
    {
        SCOPED_TRACE("no elements");
        GuiMenuScreen empty;
        EXPECT_EQ(empty.getSelectedItem(), nullptr);
        empty.up();
        empty.down();
        empty.left();
        empty.right();
        empty.select();
        empty.backSpace();
        empty.enterChar('a');
        empty.updateLayout();
        empty.selectNextItem();
        empty.selectPrevItem();
        unsigned int index = 5;
        empty.next(index);
        empty.prev(index);
        // With an empty list, next and prev leave the index unchanged.
        EXPECT_EQ(index, 5u);
    }
    {
        SCOPED_TRACE("focus only in the second element");
        GuiMenuScreen two;
        auto first = std::make_shared<GuiPanel>("First");
        first->addChild(item("Unfocused", 0.1f, 0.1f));
        auto second = std::make_shared<GuiPanel>("Second");
        auto focused = item("Focused", 0.1f, 0.1f);
        second->addChild(focused);
        two.attachGuiElement(first);
        two.attachGuiElement(second);
        focused->select(nullptr);
        // Only the first element is searched for the focus, so a focus inside the second is not
        // reported.
        EXPECT_EQ(two.getSelectedItem(), nullptr);
        two.down();
        // Down finds no focus in the first element and leaves the focused widget alone.
        EXPECT_TRUE(focused->mHighlighted);
    }
}

// The list is built depth first, each panel ahead of its children, and the unselectable title is
// left out.
TEST_F(GuiNavigationTest, SelectableListHoldsPanelsBeforeTheirChildren)
{
    std::vector<std::string> names;
    for (auto* object : screen.mSelectableObjects)
        names.push_back(object->mName);
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Column", "Play", "Options", "Credits", "Row", "Apply", "Back"}));
}

TEST_F(GuiNavigationTest, ListBasedSelectionWraps)
{
    GuiMenuScreen list;
    auto panel = std::make_shared<GuiPanel>("Panel");
    // With the panel unselectable, the list holds just the three items.
    panel->mSelectable = false;
    std::vector<std::shared_ptr<GuiObject>> items;
    for (const char* name : {"0", "1", "2"}) {
        items.push_back(item(name, 0.1f, 0.1f));
        panel->addChild(items.back());
    }
    list.attachGuiElement(panel);
    ASSERT_EQ(list.mSelectableObjects.size(), 3u);

    unsigned int i = 0;
    // Moving back from entry 0 wraps to the last entry, 2, and moving on from 2 wraps to 0.
    list.prev(i);
    EXPECT_EQ(i, 2u);
    list.next(i);
    EXPECT_EQ(i, 0u);

    list.selectPrevItem(); // nothing selected counts as entry 0
    EXPECT_EQ(list.mSelectedIndex, 2u);
    EXPECT_TRUE(items[2]->mHighlighted);
    list.selectNextItem();
    EXPECT_EQ(list.mSelectedIndex, 0u);
    EXPECT_TRUE(items[0]->mHighlighted);
    EXPECT_FALSE(items[2]->mHighlighted);
    list.setSelectedIndex(1);
    EXPECT_TRUE(items[1]->mHighlighted);
    EXPECT_FALSE(items[0]->mHighlighted);
    list.setSelectedIndex(9); // beyond the list: ignored
    EXPECT_EQ(list.mSelectedIndex, 1u);
    // Attaching another element clears the list selection.
    list.attachGuiElement(std::make_shared<GuiPanel>("Another"));
    EXPECT_EQ(list.mSelectedIndex, GuiMenuScreen::kNoSelection);
}

TEST_F(GuiNavigationTest, AChildThatOutlivesItsPanelNoLongerReachesIt)
{
    auto survivor = item("Survivor", 0.1f, 0.1f);
    {
        GuiPanel panel("Short-lived");
        panel.addChild(survivor);
        EXPECT_EQ(survivor->mParent, &panel);
    }
    // Destroying the panel clears its children's parent pointers.
    EXPECT_EQ(survivor->mParent, nullptr);
    survivor->select(nullptr);
    // Without a parent, the move has nowhere to go, so the widget keeps its highlight.
    survivor->onDown(); // the sanitizer build catches a call into the freed panel
    EXPECT_TRUE(survivor->mHighlighted);
}
