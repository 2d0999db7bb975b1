/*
 * Holds one vertex range per byte in a shared mesh buffer, filled by the loader through
 * setAdditionalGlyphInfo. Rendering binds the mesh and, for each patch, writes the three patch
 * matrices into their uniforms, pushes them to the program and draws that byte's range.
 */
#include "Font/GeometryFont.h"

using namespace Kit::OpenGL;

// The patch uniforms exist from construction so updateUniformAttachments can attach them before
// any draw.
GeometryFont::GeometryFont()
    : mPatchX(std::make_shared<UniformMatrix4f>()),
      mPatchY(std::make_shared<UniformMatrix4f>()),
      mPatchZ(std::make_shared<UniformMatrix4f>())
{
}

void GeometryFont::setAdditionalGlyphInfo(unsigned char byte, int first, int count)
{
    // Bytes at or past the glyph table's size are ignored.
    if (mGeometryGlyphs.size() != mGlyphs.size())
        mGeometryGlyphs.resize(mGlyphs.size());
    if (byte < mGeometryGlyphs.size())
        mGeometryGlyphs[byte] = GeometryGlyph{first, count};
}

GeometryGlyph GeometryFont::getGeometryGlyph(char c) const
{
    const auto entry = entryOf(mGeometryGlyphs.size(), c);
    return entry ? mGeometryGlyphs[*entry] : GeometryGlyph();
}

void GeometryFont::updateUniformAttachments(ShaderProgramObjectControl& control)
{
    control.uniform("uPatchX", mPatchX).uniform("uPatchY", mPatchY).uniform("uPatchZ", mPatchZ);
    Font::updateUniformAttachments(control);
}

void GeometryFont::doRenderString(const PatchList& patches)
{
    if (!mMeshVAO || !mShaderProgram)
        return;
    mMeshVAO->bind();
    for (const auto& [patch, byte] : patches) {
        const GeometryGlyph e = getGeometryGlyph(byte);
        if (e.mCount == 0)
            continue;
        mPatchX->setValue(patch.x);
        mPatchY->setValue(patch.y);
        mPatchZ->setValue(patch.z);
        // This runs per glyph because the patch matrices change between draws.
        mShaderProgram->updateUniforms();
        mMeshVAO->drawArrays(e.mFirst, e.mCount);
    }
}
