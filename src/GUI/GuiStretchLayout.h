#pragma once

#include "GUI/GuiLayout.h"

namespace GUI {

// The children in one row (direction 0) or column (direction 1) that fills the panel:
// the room the children leave is shared out equally among their cells. The panel keeps
// the size of its own rectangle and sits at its rectangle's corner.
class GuiStretchLayout : public GuiLayout
{
public:
    explicit GuiStretchLayout(int direction) : mDirection(direction) {}

    void layout(GuiPanel& panel, Children& children, DirectionGraph& graph) override;

    int mDirection;
};

} // namespace GUI
