#pragma once

#include "Font/FontControlFile.h"

#include <glm/glm.hpp>

#include <vector>

// Makes geometry fonts: each create() loads a new one (no cache).
class GeometryFontControlFile : public FontControlFile
{
public:
    using FontControlFile::FontControlFile;

    // The sweep of the side walls: x the offset along the outline normal,
    // y the depth; empty for no walls.
    std::vector<glm::vec2> mExtrusionProfile;
    // Whether front and back covers are built.
    bool mCover = false;

protected:
    // Builds the meshes into one vertex buffer and the "FontGeometry"
    // program. False for a font that is not a GeometryFont.
    bool doLoad(std::shared_ptr<Font>& font, const std::shared_ptr<const FontData>& data) override;
    std::shared_ptr<Font> doCreate() override;
};
