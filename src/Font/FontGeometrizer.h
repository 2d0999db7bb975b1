#pragma once

#include "Font/FontGeometrizerTypes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// Turns glyph outlines into meshes: flattening of the contours, orientation,
// merging of holes into the contour around them and ear clipping (at font
// load), then covers and side walls swept along a profile (for the geometry
// font). Nothing is kept between calls.
namespace FontGeometrizer {

using IndexList = std::vector<std::uint32_t>;

// An outer contour with the holes merged into it so far, and its triangles.
struct connected_component_t
{
    IndexList outline;
    std::vector<triangle_t> triangles;
};

// Flattens every contour of the outline (font units) with the tolerance into
// vertices and one index list per contour, orients them (outer clockwise,
// holes counter-clockwise, y up) and appends the fill triangles. Vertices and
// outlines are cleared first.
void triangulate(FT_OutlineGlyph glyph, std::vector<glm::vec2>& vertices, std::vector<IndexList>& outlines,
                 std::vector<triangle_t>& triangles, float tolerance);
void triangulate(const FT_Outline& outline, std::vector<glm::vec2>& vertices, std::vector<IndexList>& outlines,
                 std::vector<triangle_t>& triangles, float tolerance);

// Flattens one contour, appending its points to the vertices; the index list
// becomes the indices of the appended points. A contour of off-curve points
// only starts at the implied on-curve point between its first two points.
void interpolate(const FT_Outline& outline, int contour, std::vector<glm::vec2>& vertices, IndexList& indices,
                 float tolerance);

// Replaces the triangles with an ear-clipping triangulation of the closed
// polygon (clockwise, y up); the triangles come out counter-clockwise.
void triangulateOutline(IndexList outline, const std::vector<glm::vec2>& vertices,
                        std::vector<triangle_t>& triangles);

// Appends the front cover (z 0, facing +z) and, for a depth above 0, the back
// cover at that depth; y is negated in positions and texture coordinates.
void addCover(const std::vector<glm::vec2>& vertices, const std::vector<triangle_t>& triangles,
              std::vector<font_vertex_t>& outVertices, std::vector<triangle_t>& outTriangles, float depth);

// Appends the side walls of the contours swept along the profile (x: offset
// along the outline normal, y: depth).
void extrude(const std::vector<glm::vec2>& vertices, const std::vector<IndexList>& outlines,
             std::vector<font_vertex_t>& outVertices, std::vector<triangle_t>& outTriangles,
             const std::vector<glm::vec2>& profile);

} // namespace FontGeometrizer
