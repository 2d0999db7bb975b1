/*
 * For each byte of the character set, builds side walls and/or covers from the glyph's stored
 * outline geometry. It expands every triangle into three separate vertices and records each byte's
 * first vertex and count. Afterwards it normalises positions: x per glyph by that glyph's own
 * width, y by the height over all glyphs.
 */
#include "Font/GeometryFontMesh.h"

#include "Font/FontGeometrizer.h"

#include <algorithm>
#include <limits>

namespace {

float extentOr1(float extent)
{
    // A zero or negative extent, as for a flat or empty glyph, becomes 1 to avoid dividing by
    // zero.
    return extent > 0.0f ? extent : 1.0f;
}

} // namespace

GeometryFontMesh::GeometryFontMesh(const FontData& data, const std::string& charSet,
                                   const std::vector<glm::vec2>& profile, bool cover)
{
    std::vector<float> extents;
    std::vector<float> lefts;
    float minY = std::numeric_limits<float>::max();
    float maxY = -minY;
    // Bytes beyond the font's glyphs use an empty glyph, giving a range with count 0.
    static const GlyphData none;
    for (char c : charSet) {
        const auto b = static_cast<unsigned char>(c);
        const GlyphData& g = b < data.getGlyphCount() ? data.getGlyph(b) : none;
        const GlyphGeometry& geometry = g.mGeometry;
        std::vector<FontGeometrizer::font_vertex_t> vertices;
        std::vector<FontGeometrizer::triangle_t> triangles;
        if (!profile.empty()) {
            FontGeometrizer::extrude(geometry.mVertices, geometry.mOutlines, vertices, triangles, profile);
            if (cover)
                FontGeometrizer::addCover(geometry.mVertices, geometry.mTriangles, vertices, triangles,
                                          profile.back().y);
        } else if (cover) {
            FontGeometrizer::addCover(geometry.mVertices, geometry.mTriangles, vertices, triangles, 0.0f);
        }
        float minX = std::numeric_limits<float>::max();
        float maxX = -minX;
        for (const auto& v : vertices) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        mRanges.push_back({b, GeometryGlyph{int(mVertices.size()), int(3 * triangles.size())}});
        for (const auto& t : triangles) {
            for (int i = 0; i < 3; ++i) {
                const auto& v = vertices[t[i]];
                mVertices.push_back({glm::vec4(v.x, v.y, v.z, 1.0f), glm::vec4(v.nx, v.ny, v.nz, 0.0f),
                                     glm::vec4(v.s, v.t, 0.0f, 0.0f)});
                // Each vertex stores its glyph's width and left edge, because the shared height is
                // only known after all glyphs are built.
                extents.push_back(maxX - minX);
                lefts.push_back(minX);
            }
        }
    }
    const float height = extentOr1(maxY - minY);
    for (std::size_t k = 0; k < mVertices.size(); ++k) {
        GeoFontVertex& v = mVertices[k];
        const float extent = extentOr1(extents[k]);
        // For example, a glyph spanning x 10..30 maps x = 20 to 0.5.
        v.position.x = (v.position.x - lefts[k]) / extent;
        v.position.y = (v.position.y - minY) / height;
        // Normals are scaled by the extents, the inverse of the position scaling, and are not
        // renormalised.
        v.normal = glm::vec4(v.normal.x * extent, v.normal.y * height, v.normal.z, 0.0f);
    }
}
