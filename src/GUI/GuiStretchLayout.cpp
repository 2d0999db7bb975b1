/*
 * Places a panel's children in one row or column, each cell widened or heightened by an equal
 * share of the room the children leave. It also records, for each child, its neighbour before and
 * after in the direction graph.
 */
#include "GUI/GuiStretchLayout.h"

#include "GUI/GuiPanel.h"

namespace GUI {

void GuiStretchLayout::layout(GuiPanel& panel, Children& children, DirectionGraph& graph)
{
    // The graph is reset to one default node per child before any early return, so its size always
    // matches the child count.
    graph.assign(children.size(), GuiDirectionGraphNode{});
    panel.mClientRect.x = panel.mRect.x;
    panel.mClientRect.y = panel.mRect.y;
    if (children.empty() || (mDirection != 0 && mDirection != 1))
        return;

    float used = 0.0f;
    for (const auto& child : children)
        used += mDirection == 0 ? child->mClientRect.width : child->mClientRect.height;
    const float room = mDirection == 0 ? panel.mClientRect.width : panel.mClientRect.height;
    // Example: a room of 1.0 with widths 0.2 and 0.4 gives a share of 0.2 and cells of 0.4 and
    // 0.6. Children wider than the room give a negative share, and every cell shrinks.
    const float free = (room - used) / static_cast<float>(children.size());

    float x = panel.mRect.x;
    float y = panel.mRect.y;
    const int last = static_cast<int>(children.size()) - 1;
    int i = 0;
    for (const auto& child : children) {
        GuiDirectionGraphNode& node = graph[static_cast<std::size_t>(i)];
        if (mDirection == 0) {
            const float width = child->mClientRect.width + free;
            placeChild(*child, {x, y, width, panel.mClientRect.height});
            // The first child gets -1 before it, and the last child gets -1 after it.
            node.left = i - 1;
            node.right = i < last ? i + 1 : -1;
            x += width;
        } else {
            const float height = child->mClientRect.height + free;
            placeChild(*child, {x, y, panel.mClientRect.width, height});
            node.up = i - 1;
            node.down = i < last ? i + 1 : -1;
            y += height;
        }
        ++i;
    }
}

} // namespace GUI
