/*
 * Checks how panels with flow, flow-grid and stretch layouts place and size their children, and
 * the direction graph each layout builds for arrow-key navigation. The tests read results straight
 * after addChild, so adding a child lays the panel out again. After changing a child's alignment,
 * size or rectangle, they call updateLayout themselves. fill builds and adds the children, and
 * expectGraph compares every graph node with its expected neighbours.
 */
#include "GuiTestSupport.h"

#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiStretchLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GUI;
using GuiTest::item;

namespace {

class GuiLayoutTest : public GuiTest::GuiFixture
{
};

// One expected graph node: for each direction, the index of the neighbouring child in the panel,
// or -1 where there is none.
struct Links
{
    int left, right, up, down;
};

// The size is checked with ASSERT first, so a graph of the wrong length stops the check before
// nodes past its end are read.
void expectGraph(const GuiPanel& panel, const std::vector<Links>& expected)
{
    ASSERT_EQ(panel.mDirectionGraph.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Tags every failure below with the index of the node, since one call checks all nodes.
        SCOPED_TRACE("node " + std::to_string(i));
        const GuiDirectionGraphNode& node = panel.mDirectionGraph[i];
        EXPECT_EQ(node.left, expected[i].left);
        EXPECT_EQ(node.right, expected[i].right);
        EXPECT_EQ(node.up, expected[i].up);
        EXPECT_EQ(node.down, expected[i].down);
    }
}

// Adds one child per width and height pair, in order, and returns them so the tests can inspect
// the placement the panel gave each.
std::vector<std::shared_ptr<GuiObject>> fill(GuiPanel& panel, const std::vector<std::pair<float, float>>& sizes)
{
    std::vector<std::shared_ptr<GuiObject>> children;
    for (const auto& [w, h] : sizes) {
        children.push_back(item("Child", w, h));
        panel.addChild(children.back());
    }
    return children;
}

} // namespace

// Direction 1 stacks the children, and the 0.01 spacing follows every child, the last included:
// height 0.1 + 0.01 + 0.2 + 0.01 + 0.1 + 0.01 = 0.43. The width is the widest child, 0.5. Each
// node links up to the previous child and down to the next.
TEST_F(GuiLayoutTest, ColumnStacksChildrenWithASpacingAfterEach)
{
    GuiPanel panel("Panel");
    panel.setLayout(std::make_shared<GuiFlowLayout>(1, 0.01f));
    auto children = fill(panel, {{0.3f, 0.1f}, {0.5f, 0.2f}, {0.2f, 0.1f}});
    EXPECT_FLOAT_EQ(panel.mClientRect.width, 0.5f);
    EXPECT_FLOAT_EQ(panel.mClientRect.height, 0.43f);
    // Each y is the previous y plus that child's height plus 0.01: 0, 0.11, 0.32.
    const float ys[] = {0.0f, 0.11f, 0.32f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(children[i]->mClientRect.y, ys[i]);
        EXPECT_FLOAT_EQ(children[i]->mRect.width, 0.5f); // the cell spans the column
        EXPECT_EQ(children[i]->mParent, &panel);
    }
    expectGraph(panel, {{-1, -1, -1, 1}, {-1, -1, 0, 2}, {-1, -1, 1, -1}});
}

// Direction 0 lines the children up: width 0.2 + 0.1 + 0.1 + 0.1 = 0.5, height that of the tallest
// child, 0.3. The second child starts at 0.2 + 0.1 = 0.3.
TEST_F(GuiLayoutTest, RowPlacesChildrenSideBySideAndAlignsThemVertically)
{
    GuiPanel panel("Panel");
    panel.setLayout(std::make_shared<GuiFlowLayout>(0, 0.1f));
    auto children = fill(panel, {{0.2f, 0.1f}, {0.1f, 0.3f}});
    // Vertical alignment 2 puts the 0.1 high child at 0.3 - 0.1 = 0.2. The change needs the
    // updateLayout below to take effect.
    children[0]->setAlignment(0, 2);
    panel.updateLayout();
    EXPECT_FLOAT_EQ(panel.mClientRect.width, 0.5f);
    EXPECT_FLOAT_EQ(panel.mClientRect.height, 0.3f);
    EXPECT_FLOAT_EQ(children[0]->mClientRect.x, 0.0f);
    EXPECT_FLOAT_EQ(children[0]->mClientRect.y, 0.2f); // bottom of the 0.3 high row
    EXPECT_FLOAT_EQ(children[1]->mClientRect.x, 0.3f);
    expectGraph(panel, {{-1, 1, -1, -1}, {0, -1, -1, -1}});
}

// Children fill two columns row by row: 0, 2 and 4 in the first, 1 and 3 in the second. Column
// width is its widest child plus the spacing (0.4 + 0.01, 0.3 + 0.01). Row height is its tallest
// child plus the spacing (0.11, 0.21, 0.11).
TEST_F(GuiLayoutTest, GridOfFiveInTwoColumnsHasThreeRows)
{
    GuiPanel panel("Panel");
    panel.setLayout(std::make_shared<GuiFlowGridLayout>(2, 0.01f));
    auto children = fill(panel, {{0.2f, 0.1f}, {0.3f, 0.1f}, {0.1f, 0.2f}, {0.1f, 0.1f}, {0.4f, 0.1f}});
    EXPECT_FLOAT_EQ(panel.mClientRect.width, 0.41f + 0.31f);
    EXPECT_FLOAT_EQ(panel.mClientRect.height, 0.11f + 0.21f + 0.11f);
    EXPECT_FLOAT_EQ(children[1]->mClientRect.x, 0.41f);
    EXPECT_FLOAT_EQ(children[3]->mClientRect.y, 0.11f);
    EXPECT_FLOAT_EQ(children[4]->mClientRect.y, 0.32f);
    // The last child sits alone in its row but still gets the whole first-column cell, spacing
    // included.
    EXPECT_FLOAT_EQ(children[4]->mRect.width, 0.41f);
    // Child 4 has no right neighbour because its row has no second cell, and child 3 has nothing
    // below it.
    expectGraph(panel, {{-1, 1, -1, 2}, {0, -1, -1, 3}, {-1, 3, 0, 4}, {2, -1, 1, -1}, {-1, -1, 2, -1}});
}

// The outer column is 0.6 wide because of its wide child and starts at x 0.2. The inner panel is
// 0.1 wide and aligns inside that cell: 0 left at 0.2, 1 centred at 0.2 + 0.5 / 2 = 0.45, 2 right
// at 0.7. Value 3 leaves it at x 0.
TEST_F(GuiLayoutTest, PanelAlignsItselfInTheCellItIsGiven)
{
    struct Case
    {
        int alignment;
        float x;
    };
    for (const Case& c : {Case{0, 0.2f}, Case{1, 0.45f}, Case{2, 0.7f}, Case{3, 0.0f}}) {
        SCOPED_TRACE(c.alignment);
        GuiPanel outer("Outer");
        outer.setLayout(std::make_shared<GuiFlowLayout>(1, 0.0f));
        outer.addChild(item("Wide", 0.6f, 0.1f));
        auto inner = std::make_shared<GuiPanel>("Inner");
        inner->addChild(item("Narrow", 0.1f, 0.1f));
        inner->setAlignment(c.alignment, 0);
        outer.addChild(inner);
        // Gives the outer panel its cell directly, as a parent layout would, so it has a position
        // to align against.
        outer.mRect = {0.2f, 0.0f, 0.6f, 1.0f};
        outer.updateLayout();
        EXPECT_FLOAT_EQ(inner->mClientRect.x, c.x);
        // The inner panel's child moves with the panel.
        EXPECT_FLOAT_EQ(inner->mChildren.front()->mClientRect.x, c.x);
    }
}

// A panel with no parent aligns within the unit screen: x = (1 - 0.4) / 2 = 0.3, y = (1 - 0.2) / 2
// = 0.4. setAlignment lays it out again with no updateLayout call.
TEST_F(GuiLayoutTest, TopLevelPanelIsCentredOnTheScreen)
{
    GuiPanel panel("Panel");
    fill(panel, {{0.4f, 0.2f}});
    panel.setAlignment(1, 1);
    EXPECT_FLOAT_EQ(panel.mClientRect.x, 0.3f);
    EXPECT_FLOAT_EQ(panel.mClientRect.y, 0.4f);
    EXPECT_FLOAT_EQ(panel.mChildren.front()->mClientRect.y, 0.4f);
}

TEST_F(GuiLayoutTest, EdgeLayouts)
{
    {
        SCOPED_TRACE("empty panel");
        GuiPanel panel("Panel");
        panel.updateLayout();
        // With no children the panel shrinks to zero size and its graph stays empty.
        EXPECT_FLOAT_EQ(panel.mClientRect.width, 0.0f);
        EXPECT_FLOAT_EQ(panel.mClientRect.height, 0.0f);
        EXPECT_TRUE(panel.mDirectionGraph.empty());
    }
    {
        SCOPED_TRACE("unknown flow direction places nothing");
        GuiPanel panel("Panel");
        panel.setLayout(std::make_shared<GuiFlowLayout>(7, 0.1f));
        auto children = fill(panel, {{0.2f, 0.2f}, {0.2f, 0.2f}});
        // A position set by hand survives, which shows an unknown direction moves no child at all
        // and links no nodes.
        children[1]->mClientRect.x = 0.9f;
        panel.updateLayout();
        EXPECT_FLOAT_EQ(children[1]->mClientRect.x, 0.9f);
        expectGraph(panel, {{-1, -1, -1, -1}, {-1, -1, -1, -1}});
    }
    {
        SCOPED_TRACE("a grid of 0 columns is one column");
        GuiPanel panel("Panel");
        panel.setLayout(std::make_shared<GuiFlowGridLayout>(0, 0.0f));
        auto children = fill(panel, {{0.2f, 0.1f}, {0.2f, 0.1f}});
        // With no spacing, the second child lies right below the first, 0.1 down, as in a single
        // column.
        EXPECT_FLOAT_EQ(children[1]->mClientRect.y, 0.1f);
        expectGraph(panel, {{-1, -1, -1, 1}, {-1, -1, 0, -1}});
    }
    {
        SCOPED_TRACE("fixed-size panel keeps its size");
        GuiPanel panel("Panel");
        // Size mode 0 keeps the size given by setSize, however small the children are.
        panel.setSizeMode(0);
        panel.setSize({0, 0, 0.9f, 0.9f});
        fill(panel, {{0.2f, 0.1f}});
        EXPECT_FLOAT_EQ(panel.mClientRect.width, 0.9f);
    }
}

TEST_F(GuiLayoutTest, StretchLayoutSharesTheFreeRoomInBothDirections)
{
    // Direction 0 stretches along x, direction 1 along y. Both start from a fixed 1 by 1 panel
    // whose rectangle is set directly.
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        GuiPanel panel("Panel");
        panel.setSizeMode(0);
        panel.setSize({0, 0, 1.0f, 1.0f});
        panel.mRect = {0.0f, 0.0f, 1.0f, 1.0f};
        panel.setLayout(std::make_shared<GuiStretchLayout>(direction));
        auto children = fill(panel, {{0.2f, 0.2f}, {0.4f, 0.4f}});
        // 1 - 0.6 leaves 0.4: 0.2 more for each cell.
        const Rect& second = children[1]->mRect;
        // The first cell grows from 0.2 to 0.4, so the second starts at 0.4 and grows from 0.4 to
        // 0.6.
        EXPECT_FLOAT_EQ(direction == 0 ? second.x : second.y, 0.4f);
        EXPECT_FLOAT_EQ(direction == 0 ? second.width : second.height, 0.6f);
        if (direction == 0)
            expectGraph(panel, {{-1, 1, -1, -1}, {0, -1, -1, -1}});
        else
            expectGraph(panel, {{-1, -1, -1, 1}, {-1, -1, 0, -1}});
    }
}

// The inner panel's height follows its child. The outer run lays out the inner panel again before
// placing the next child, so a new height of 0.3 moves the child below from 0.1 to 0.3.
TEST_F(GuiLayoutTest, TextChangeInANestedPanelReachesTheOuterPlacementAtTheNextRun)
{
    GuiPanel outer("Outer");
    auto inner = std::make_shared<GuiPanel>("Inner");
    auto grows = item("Grows", 0.1f, 0.1f);
    inner->addChild(grows);
    outer.addChild(inner);
    auto below = item("Below", 0.1f, 0.1f);
    outer.addChild(below);
    EXPECT_FLOAT_EQ(below->mClientRect.y, 0.1f);
    grows->mClientRect.height = 0.3f;
    outer.updateLayout();
    EXPECT_FLOAT_EQ(below->mClientRect.y, 0.3f);
}

// The model transform set beforehand is replaced by the layout's target at once, with no animation
// between them.
TEST_F(GuiLayoutTest, LayoutMovesTheModelTransformToTheTarget)
{
    GuiPanel panel("Panel");
    auto child = item("Child", 0.1f, 0.1f);
    child->mModelTransform = glm::mat4(2.0f);
    panel.addChild(child);
    EXPECT_EQ(child->mTargetTransform, glm::mat4(1.0f));
    EXPECT_EQ(child->mModelTransform, child->mTargetTransform);
}
