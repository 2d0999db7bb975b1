#pragma once

#include "Font/Font.h"
#include "Font/TextureGlyph.h"

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/VertexArrayObject.h"

#include <memory>
#include <vector>

// Flat text: each glyph is a small grid bent onto its surface patch by the
// vertex shader and filled from the glyph's window of a single-channel atlas
// ("FontTexture" shaders). Made and filled by TextureFontControlFile; menus and
// the HUD draw all their text this way.
class TextureFont : public Font
{
public:
    TextureFont();
    ~TextureFont() override = default;

    // Sizes the window table like the glyph table, then sets the byte's window.
    void setAdditionalGlyphInfo(unsigned char byte, glm::vec2 offset, glm::vec2 size);
    // The window of a byte; a byte beyond the table takes the space's.
    TextureGlyph getTextureGlyph(char c) const;

    // "uCharSampler" (the atlas), "uPatchX", "uPatchY", "uPatchZ",
    // "uCharOffset", "uCharSize", then the shared ones of Font.
    void updateUniformAttachments(Kit::OpenGL::ShaderProgramObjectControl& control) override;

    // The grid of a resolution n (n x n points over the unit square): (n - 1)^2
    // cells of two triangles, six (x, y, 0, 1) points each.
    static std::vector<glm::vec4> quadGrid(unsigned int n);

    std::shared_ptr<Kit::OpenGL::ArrayBuffer> mQuadBuffer;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mQuadVAO;
    std::shared_ptr<Kit::OpenGL::Texture> mAtlasTexture;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mCharSampler;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchX;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchY;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mPatchZ;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mCharOffset;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mCharSize;
    std::vector<TextureGlyph> mTextureGlyphs;

protected:
    // One draw of the grid per entry, with the entry's patch and window.
    void doRenderString(const PatchList& patches) override;
};
