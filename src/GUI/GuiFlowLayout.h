#pragma once

#include "GUI/GuiLayout.h"

namespace GUI {

// The children in one row, left to right (direction 0), or one column, top to bottom
// (direction 1), each followed by the spacing; any other direction places nothing.
// A row is as high as its highest child, a column as wide as its widest one.
class GuiFlowLayout : public GuiLayout
{
public:
    GuiFlowLayout(int direction, float spacing) : mDirection(direction), mSpacing(spacing) {}

    void layout(GuiPanel& panel, Children& children, DirectionGraph& graph) override;
    glm::vec2 size(GuiPanel& panel, Children& children) override;

    int mDirection;
    float mSpacing;
};

} // namespace GUI
