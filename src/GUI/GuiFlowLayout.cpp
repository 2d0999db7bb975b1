/*
 * Places children in a single row or column. size adds spacing plus the child's extent along the
 * flow and takes the largest extent across it. layout moves a cursor by the same amounts and links
 * each child to its neighbours in the graph.
 */
#include "GUI/GuiFlowLayout.h"

#include "GUI/GuiPanel.h"

#include <algorithm>

namespace GUI {

glm::vec2 GuiFlowLayout::size(GuiPanel&, Children& children)
{
    glm::vec2 result(0.0f);
    for (const auto& child : children) {
        const Rect& r = child->mClientRect;
        if (mDirection == 0) {
            // Spacing follows every child, the last included: widths 2 and 3 with spacing 1 give 1
            // + 2 + 1 + 3 = 7.
            result.x += mSpacing + r.width;
            result.y = std::max(result.y, r.height);
        } else if (mDirection == 1) {
            result.x = std::max(result.x, r.width);
            result.y += mSpacing + r.height;
        }
    }
    return result;
}

void GuiFlowLayout::layout(GuiPanel& panel, Children& children, DirectionGraph& graph)
{
    glm::vec2 cursor = beginLayout(panel, children, graph);
    // For other directions the graph is still reset and the panel aligned by beginLayout, but no
    // child is placed.
    if (mDirection != 0 && mDirection != 1)
        return;
    const int last = static_cast<int>(children.size()) - 1;
    int i = 0;
    for (const auto& child : children) {
        const Rect& own = child->mClientRect;
        GuiDirectionGraphNode& node = graph[static_cast<std::size_t>(i)];
        if (mDirection == 0) {
            // The cross extent of each cell is the panel's client height, not the child's own.
            placeChild(*child, {cursor.x, cursor.y, own.width, panel.mClientRect.height});
            // i - 1 is -1 for the first child, which matches the graph's "none".
            node.left = i - 1;
            node.right = i < last ? i + 1 : -1;
            cursor.x += mSpacing + own.width;
        } else {
            placeChild(*child, {cursor.x, cursor.y, panel.mClientRect.width, own.height});
            node.up = i - 1;
            node.down = i < last ? i + 1 : -1;
            cursor.y += mSpacing + own.height;
        }
        ++i;
    }
}

} // namespace GUI
