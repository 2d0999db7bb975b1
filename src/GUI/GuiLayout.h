#pragma once

#include "GUI/GuiDirectionGraphNode.h"
#include "GUI/Rect.h"

#include <glm/vec2.hpp>

#include <list>
#include <memory>
#include <vector>

namespace GUI {

class GuiObject;
class GuiPanel;

// How a panel sizes itself, places its children and links them for the arrow keys.
// This base places nothing and takes the panel's own rectangle as its size.
class GuiLayout
{
public:
    using Children = std::list<std::shared_ptr<GuiObject>>;
    using DirectionGraph = std::vector<GuiDirectionGraphNode>;

    virtual ~GuiLayout() = default;

    virtual void layout(GuiPanel& panel, Children& children, DirectionGraph& graph);
    virtual glm::vec2 size(GuiPanel& panel, Children& children);

    // Where an object of `size` starts inside the span from `start` of `extent`:
    // alignment 0 at the start, 1 centred, 2 at the end, any other value at 0.
    static float alignedPosition(int alignment, float start, float extent, float size);

protected:
    // The common start of a layout run: one unlinked node per child, and the panel
    // placed inside its own rectangle by its alignment. Returns the panel's position,
    // where the first child goes.
    static glm::vec2 beginLayout(GuiPanel& panel, const Children& children, DirectionGraph& graph);

    // Gives the child its cell, moves its transform there and aligns it in the cell.
    static void placeChild(GuiObject& child, const Rect& cell);
};

} // namespace GUI
