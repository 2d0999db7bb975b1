/*
 * The constructor creates each uniform once, and updateUniformAttachments attaches them;
 * TextureFontControlFile does this before it creates the program. doRenderString then only changes
 * their values per glyph and draws the same grid VAO. mTextureGlyphs holds one window per byte,
 * parallel to the glyph table.
 */
#include "Font/TextureFont.h"

using namespace Kit::OpenGL;

TextureFont::TextureFont()
    : mCharSampler(std::make_shared<UniformTexture>()),
      mPatchX(std::make_shared<UniformMatrix4f>()),
      mPatchY(std::make_shared<UniformMatrix4f>()),
      mPatchZ(std::make_shared<UniformMatrix4f>()),
      mCharOffset(std::make_shared<Uniform2f>()),
      mCharSize(std::make_shared<Uniform2f>())
{
}

void TextureFont::setAdditionalGlyphInfo(unsigned char byte, glm::vec2 offset, glm::vec2 size)
{
    // Resizing first keeps one window per glyph; a byte beyond the glyph table is dropped.
    if (mTextureGlyphs.size() != mGlyphs.size())
        mTextureGlyphs.resize(mGlyphs.size());
    if (byte < mTextureGlyphs.size())
        mTextureGlyphs[byte] = TextureGlyph{offset, size};
}

TextureGlyph TextureFont::getTextureGlyph(char c) const
{
    const auto entry = entryOf(mTextureGlyphs.size(), c);
    return entry ? mTextureGlyphs[*entry] : TextureGlyph();
}

void TextureFont::updateUniformAttachments(ShaderProgramObjectControl& control)
{
    control.uniformTexture("uCharSampler", mCharSampler);
    // The sampler takes the atlas current at this call; a later atlas needs another call.
    mCharSampler->setValue(mAtlasTexture);
    control.uniform("uPatchX", mPatchX)
        .uniform("uPatchY", mPatchY)
        .uniform("uPatchZ", mPatchZ)
        .uniform("uCharOffset", mCharOffset)
        .uniform("uCharSize", mCharSize);
    Font::updateUniformAttachments(control);
}

std::vector<glm::vec4> TextureFont::quadGrid(unsigned int n)
{
    std::vector<glm::vec4> vertices;
    // Below 2 points per side there is no cell, so the grid is empty.
    if (n < 2)
        return vertices;
    // Example: n = 3 gives step 0.5, 4 cells and 24 vertices.
    const float step = 1.0f / float(n - 1);
    auto point = [&](unsigned r, unsigned c) { return glm::vec4(float(c) * step, float(r) * step, 0.0f, 1.0f); };
    for (unsigned r = 0; r + 1 < n; ++r) {
        for (unsigned c = 0; c + 1 < n; ++c) {
            // Both triangles of a cell are listed with the same winding: (r, c), (r+1, c), (r,
            // c+1), then (r, c+1), (r+1, c), (r+1, c+1).
            vertices.push_back(point(r, c));
            vertices.push_back(point(r + 1, c));
            vertices.push_back(point(r, c + 1));
            vertices.push_back(point(r, c + 1));
            vertices.push_back(point(r + 1, c));
            vertices.push_back(point(r + 1, c + 1));
        }
    }
    return vertices;
}

void TextureFont::doRenderString(const PatchList& patches)
{
    // A font whose load failed has no program or grid and draws nothing.
    if (!mShaderProgram || !mQuadVAO)
        return;
    mShaderProgram->use();
    for (const auto& [patch, byte] : patches) {
        const TextureGlyph t = getTextureGlyph(byte);
        mPatchX->setValue(patch.x);
        mPatchY->setValue(patch.y);
        mPatchZ->setValue(patch.z);
        mCharOffset->setValue(t.mOffset);
        mCharSize->setValue(t.mSize);
        // The uniforms are pushed per glyph, so each draw sees its own patch and window.
        mShaderProgram->updateUniforms();
        mQuadVAO->render();
    }
}
