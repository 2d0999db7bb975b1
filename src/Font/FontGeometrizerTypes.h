#pragma once

#include <cstdint>

// The records that the outline geometry produces; FontGeometrizer.h holds the
// operations.
namespace FontGeometrizer {

// Three vertex indices, in drawing order.
struct triangle_t
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;

    std::uint32_t operator[](int i) const { return i == 0 ? a : (i == 1 ? b : c); }
    bool operator==(const triangle_t&) const = default;
};

// One vertex of a glyph mesh: position, normal and texture coordinate.
struct font_vertex_t
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float s = 0.0f, t = 0.0f;
};

} // namespace FontGeometrizer
