/*
 * The base layout. It places nothing and sizes a panel to its own cell. Its helpers are shared by
 * the flow layouts: beginLayout resets the graph and aligns the panel's client rect in its cell,
 * and placeChild gives one child its cell, target transform, move and alignment.
 */
#include "GUI/GuiLayout.h"

#include "GUI/GuiPanel.h"

namespace GUI {

void GuiLayout::layout(GuiPanel&, Children&, DirectionGraph&) {}

glm::vec2 GuiLayout::size(GuiPanel& panel, Children&)
{
    return {panel.mRect.width, panel.mRect.height};
}

float GuiLayout::alignedPosition(int alignment, float start, float extent, float size)
{
    // 0 is start, 1 centre and 2 end. Centring size 20 in start 10 and extent 100 gives 50. Any
    // other value returns 0, the absolute origin rather than start.
    switch (alignment) {
    case 0:
        return start;
    case 1:
        return start + (extent - size) * 0.5f;
    case 2:
        return start + extent - size;
    default:
        return 0.0f;
    }
}

glm::vec2 GuiLayout::beginLayout(GuiPanel& panel, const Children& children, DirectionGraph& graph)
{
    // One empty node per child, so layouts can index the graph by child position.
    graph.assign(children.size(), GuiDirectionGraphNode{});
    const Rect& cell = panel.mRect;
    Rect& own = panel.mClientRect;
    own.x = alignedPosition(panel.mHorizontalAlignment, cell.x, cell.width, own.width);
    own.y = alignedPosition(panel.mVerticalAlignment, cell.y, cell.height, own.height);
    return {own.x, own.y};
}

void GuiLayout::placeChild(GuiObject& child, const Rect& cell)
{
    // The cell is stored and its transform handed to the animation controller before the child's
    // client rect is aligned within that cell.
    child.mRect = cell;
    child.mTargetTransform = child.getClientRectTransform(cell);
    child.mAnimationController->animateMove(child.mModelTransform, child.mTargetTransform);
    child.mClientRect.x = alignedPosition(child.mHorizontalAlignment, cell.x, cell.width, child.mClientRect.width);
    child.mClientRect.y = alignedPosition(child.mVerticalAlignment, cell.y, cell.height, child.mClientRect.height);
}

} // namespace GUI
