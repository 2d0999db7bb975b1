#pragma once

#include "Font/FontData.h"
#include "Font/GeoFontVertex.h"
#include "Font/GeometryGlyph.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// The meshes of a geometry font, before they go to the GPU: for every byte of
// the character set, in order, the glyph's side walls swept along the profile
// and, with covers on, its front and back cover (at the profile's last depth),
// as three vertices per triangle. Each glyph's x is then normalised to [0, 1]
// across its own mesh, and y to [0, 1] across the whole font, so the glyphs
// keep a common baseline and height; the normals are scaled to match. A zero
// extent counts as 1.
class GeometryFontMesh
{
public:
    struct Range
    {
        unsigned char byte;
        GeometryGlyph glyph;
    };

    GeometryFontMesh(const FontData& data, const std::string& charSet, const std::vector<glm::vec2>& profile,
                     bool cover);

    const std::vector<GeoFontVertex>& getVertices() const { return mVertices; }
    // One entry per byte of the set, in its order (a repeated byte is built each time).
    const std::vector<Range>& getRanges() const { return mRanges; }

private:
    std::vector<GeoFontVertex> mVertices;
    std::vector<Range> mRanges;
};
