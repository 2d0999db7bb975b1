#pragma once

// Where a glyph's mesh lies in the geometry font's vertex buffer: the first
// vertex and the number of vertices (three per triangle, 0 for no mesh).
struct GeometryGlyph
{
    int mFirst = 0;
    int mCount = 0;

    bool operator==(const GeometryGlyph&) const = default;
};
