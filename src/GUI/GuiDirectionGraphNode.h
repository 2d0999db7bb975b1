#pragma once

namespace GUI {

// The neighbours of one child of a panel for the arrow keys: list indices of children
// of the same panel, -1 for none.
struct GuiDirectionGraphNode
{
    int left = -1;
    int right = -1;
    int up = -1;
    int down = -1;
};

} // namespace GUI
