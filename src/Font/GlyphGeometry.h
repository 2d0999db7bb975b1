#pragma once

#include "Font/FontGeometrizerTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// One glyph's flattened outline and its fill triangles, in em units with y up.
// Outer contours run clockwise and holes counter-clockwise; the triangles are
// counter-clockwise.
struct GlyphGeometry
{
    GlyphGeometry() = default;
    GlyphGeometry(const std::vector<glm::vec2>& vertices, const std::vector<std::vector<std::uint32_t>>& outlines,
                  const std::vector<FontGeometrizer::triangle_t>& triangles)
        : mVertices(vertices), mOutlines(outlines), mTriangles(triangles)
    {
    }

    std::vector<glm::vec2> mVertices;
    // One closed index list per contour: the last index connects back to the first.
    std::vector<std::vector<std::uint32_t>> mOutlines;
    std::vector<FontGeometrizer::triangle_t> mTriangles;

    bool operator==(const GlyphGeometry&) const = default;
};
