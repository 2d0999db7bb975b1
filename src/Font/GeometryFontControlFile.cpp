/*
 * Builds a GeometryFont from loaded font data. GeometryFontMesh makes the per-byte ranges and one
 * unindexed vertex list, which becomes a static buffer with three four-float attributes and a
 * triangle VAO. The "FontGeometry" program is then fetched with the VAO's attribute locations and
 * given the font's uniforms.
 */
#include "Font/GeometryFontControlFile.h"

#include "Font/GeometryFont.h"
#include "Font/GeometryFontMesh.h"

#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/VertexArrayObjectControl.h"
#include "Kit/Resource/MultiFileManager.h"

using namespace Kit::OpenGL;

std::shared_ptr<Font> GeometryFontControlFile::doCreate()
{
    return std::make_shared<GeometryFont>();
}

bool GeometryFontControlFile::doLoad(std::shared_ptr<Font>& font, const std::shared_ptr<const FontData>& data)
{
    auto geometryFont = std::dynamic_pointer_cast<GeometryFont>(font);
    if (!geometryFont || !data)
        return false;

    const GeometryFontMesh mesh(*data, mCharSet, mExtrusionProfile, mCover);
    // A byte repeated in the character set gets several ranges, and the later one wins.
    for (const GeometryFontMesh::Range& r : mesh.getRanges())
        geometryFont->setAdditionalGlyphInfo(r.byte, r.glyph.mFirst, r.glyph.mCount);
    // This sizes the range table even when the character set set no range at all.
    geometryFont->mGeometryGlyphs.resize(geometryFont->mGlyphs.size());

    const auto& vertices = mesh.getVertices();
    // The attribute order and sizes follow GeoFontVertex: position, normal, texture coordinate,
    // each four floats, 48 bytes per vertex.
    auto buffer = ArrayBufferControl()
                      .usage(GL_STATIC_DRAW)
                      .attribute("aPosition", GL_FLOAT, 4)
                      .attribute("aNormal", GL_FLOAT, 4)
                      .attribute("aTexCoord", GL_FLOAT, 4)
                      .data(vertices.data(), GLsizeiptr(vertices.size() * sizeof(GeoFontVertex)))
                      .create();
    geometryFont->mMeshVAO = VertexArrayObjectControl(GL_TRIANGLES).arrayBuffer(buffer).create();

    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("FontGeometry").attributeLocations(geometryFont->mMeshVAO->getAttributeLocations()));
    ShaderProgramObjectControl control(program);
    // Uniforms must be attached before create() builds the program object.
    geometryFont->updateUniformAttachments(control);
    geometryFont->mShaderProgram = control.create();
    return true;
}
