#pragma once

#include "Font/Font.h"
#include "Font/GeometryGlyph.h"

#include "Kit/OpenGL/VertexArrayObject.h"

#include <memory>
#include <vector>

// Extruded 3D text: every glyph is a triangle mesh in one shared vertex
// buffer, normalised to the unit square, which the vertex shader
// ("FontGeometry") places on the glyph's surface patch. Made and filled by
// GeometryFontControlFile; not cached, each holder owns its own.
class GeometryFont : public Font
{
public:
    GeometryFont();
    ~GeometryFont() override = default;

    // Sizes the range table like the glyph table, then sets the byte's range.
    void setAdditionalGlyphInfo(unsigned char byte, int first, int count);
    // The range of a byte; a byte beyond the table takes the space's.
    GeometryGlyph getGeometryGlyph(char c) const;

    // "uPatchX", "uPatchY", "uPatchZ", then the shared ones of Font.
    void updateUniformAttachments(Kit::OpenGL::ShaderProgramObjectControl& control) override;

    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mMeshVAO;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchX;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchY;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchZ;
    std::vector<GeometryGlyph> mGeometryGlyphs;

protected:
    // Binds the mesh array (it stays bound) and draws each glyph's range with
    // its patch; a glyph without mesh is skipped.
    void doRenderString(const PatchList& patches) override;
};
