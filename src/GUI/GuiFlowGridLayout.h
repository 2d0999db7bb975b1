#pragma once

#include "GUI/GuiLayout.h"

namespace GUI {

// The children in rows of a fixed number of columns, in list order. Each column is as
// wide as its widest child plus the spacing, each row as high as its highest child plus
// the spacing. The arrow keys follow rows and columns without wrapping around.
class GuiFlowGridLayout : public GuiLayout
{
public:
    // A column count of 0 is taken as 1.
    GuiFlowGridLayout(unsigned int columns, float spacing);

    void layout(GuiPanel& panel, Children& children, DirectionGraph& graph) override;
    glm::vec2 size(GuiPanel& panel, Children& children) override;

    unsigned int mColumns;
    float mSpacing;

private:
    struct Tracks
    {
        std::vector<float> columnWidths;
        std::vector<float> rowHeights;
    };
    Tracks measure(const Children& children) const;
    unsigned int columns() const { return mColumns == 0 ? 1 : mColumns; }
};

} // namespace GUI
