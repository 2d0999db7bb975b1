/*
 * Places children in a grid filled row by row. measure gives each column the widest child width
 * plus spacing and each row the highest child height plus spacing. size sums those tracks, and
 * layout turns them into offsets with exclusive scans. layout also links neighbours in the
 * direction graph only within rows and columns.
 */
#include "GUI/GuiFlowGridLayout.h"

#include "GUI/GuiPanel.h"

#include <algorithm>
#include <numeric>

namespace GUI {

GuiFlowGridLayout::GuiFlowGridLayout(unsigned int columns, float spacing) : mColumns(columns), mSpacing(spacing)
{
}

GuiFlowGridLayout::Tracks GuiFlowGridLayout::measure(const Children& children) const
{
    // columns() never returns 0, so the divisions and modulos below are safe from zero.
    const std::size_t c = columns();
    // One row more than the full rows: a last row without children has height 0.
    Tracks tracks{std::vector<float>(c, 0.0f), std::vector<float>(children.size() / c + 1, 0.0f)};
    std::size_t k = 0;
    for (const auto& child : children) {
        float& width = tracks.columnWidths[k % c];
        float& height = tracks.rowHeights[k / c];
        // Spacing is added to every child, so a track is spacing plus its largest child, never the
        // sum of them.
        width = std::max(width, mSpacing + child->mClientRect.width);
        height = std::max(height, mSpacing + child->mClientRect.height);
        ++k;
    }
    return tracks;
}

glm::vec2 GuiFlowGridLayout::size(GuiPanel&, Children& children)
{
    const Tracks tracks = measure(children);
    // The empty extra row adds 0, so it does not change the height.
    return {std::accumulate(tracks.columnWidths.begin(), tracks.columnWidths.end(), 0.0f),
            std::accumulate(tracks.rowHeights.begin(), tracks.rowHeights.end(), 0.0f)};
}

void GuiFlowGridLayout::layout(GuiPanel& panel, Children& children, DirectionGraph& graph)
{
    const glm::vec2 origin = beginLayout(panel, children, graph);
    const Tracks tracks = measure(children);
    std::vector<float> columnOffsets(tracks.columnWidths.size(), 0.0f);
    std::vector<float> rowOffsets(tracks.rowHeights.size(), 0.0f);
    // Track sizes become start offsets: widths 3 and 4 give offsets 0 and 3.
    std::exclusive_scan(tracks.columnWidths.begin(), tracks.columnWidths.end(), columnOffsets.begin(), 0.0f);
    std::exclusive_scan(tracks.rowHeights.begin(), tracks.rowHeights.end(), rowOffsets.begin(), 0.0f);

    const int c = static_cast<int>(columns());
    int k = 0;
    for (const auto& child : children) {
        const int i = k % c;
        const int j = k / c;
        placeChild(*child, {origin.x + columnOffsets[static_cast<std::size_t>(i)],
                            origin.y + rowOffsets[static_cast<std::size_t>(j)],
                            tracks.columnWidths[static_cast<std::size_t>(i)],
                            tracks.rowHeights[static_cast<std::size_t>(j)]});
        // Only the first column lacks a left link, and the last child of each row gets no right
        // link, so there is no wrapping.
        if (i > 0) {
            graph[static_cast<std::size_t>(k - 1)].right = k;
            graph[static_cast<std::size_t>(k)].left = k - 1;
        }
        if (j > 0) {
            // The child directly above: with c = 3 and k = 4 (i = 1, j = 1), above is 1.
            const int above = (j - 1) * c + i;
            graph[static_cast<std::size_t>(above)].down = k;
            graph[static_cast<std::size_t>(k)].up = above;
        }
        ++k;
    }
}

} // namespace GUI
