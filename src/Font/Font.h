#pragma once

#include "Font/Baseline.h"
#include "Font/BaselineSurfacePatch.h"
#include "Font/Glyph.h"

#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/UniformValue.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A typeface that measures byte strings and draws them glyph by glyph along a
// Baseline: one glyph per byte, looked up by its value; a byte without its
// own glyph record is the space (byte 32). Subclasses draw the glyphs:
// TextureFont (flat, from an atlas) and GeometryFont (extruded meshes).
// Fonts are made and filled by their resource controllers (FontControlFile).
class Font
{
public:
    // One entry per text byte: the glyph's surface patch and the byte.
    using PatchList = std::vector<std::pair<BaselineSurfacePatch, char>>;

    Font();
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of a byte (the space for a byte beyond the table). A font
    // without any glyph records answers an empty glyph.
    const Glyph& getGlyph(char c) const;

    // The text's width in em units: the advances of all bytes but the last,
    // plus the last glyph's bearing and box width, and 0.001; so the text's
    // last glyph ends there. 0 for an empty text.
    float getStringWidth(const std::string& text) const;
    // (width, the font's height (bounding box max y - min y), 1). The baseline
    // and the mode do not enter it.
    glm::vec3 getStringSize(const std::string& text, const std::shared_ptr<Baseline>& baseline = nullptr,
                            bool absolute = true) const;
    // The largest advance among the text's glyphs, 0 for an empty text.
    float getStringHeight(const std::string& text) const;

    // Lays the text out along the baseline and draws it with blending
    // (source alpha, one minus source alpha); blending is off afterwards.
    // Absolute mode places glyphs at pen positions in the baseline's length
    // units starting at the offset; relative mode maps the text's width onto
    // the baseline's parameter range. A font without a program draws nothing.
    void renderString(const std::string& text, const glm::mat4& viewProjection, const glm::mat4& transformation,
                      const std::shared_ptr<Baseline>& baseline, bool absolute, float startOffset);

    // The patches of every byte, as renderString lays them out.
    PatchList layoutString(const std::string& text, const Baseline& baseline, bool absolute, float startOffset) const;

    // Attaches the shared uniform values to a program being built:
    // "uTransformation", "uViewProjection", "uColor", "uUseTexture". An override
    // attaches its own first and then calls this.
    virtual void updateUniformAttachments(Kit::OpenGL::ShaderProgramObjectControl& control);

    // Font metrics in em units (a copy of the font data's).
    float mAscender = 0.0f;
    float mLineHeight = 0.0f;
    std::array<float, 4> mBoundingBox{}; // min x, min y, max x, max y
    float mMaxAdvanceWidth = 0.0f;
    float mMaxAdvanceHeight = 0.0f;
    std::vector<Glyph> mGlyphs;

    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mShaderProgram;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mViewProjection;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mTransformation;
    // Set by String::render; no uniform name is attached to it.
    std::shared_ptr<Kit::OpenGL::UniformTexture> mTexture;
    std::shared_ptr<Kit::OpenGL::Uniform4f> mColor;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUseTexture;

protected:
    // Where a byte's entry lies in a table indexed by byte value: the byte
    // itself, or the space (32) for a byte beyond the table; nothing when the
    // table does not reach the space.
    static std::optional<std::size_t> entryOf(std::size_t tableSize, char c)
    {
        const auto b = static_cast<unsigned char>(c);
        if (b < tableSize)
            return b;
        if (tableSize > ' ')
            return std::size_t(' ');
        return std::nullopt;
    }

    // Draws one glyph per entry, with the font's program current.
    virtual void doRenderString(const PatchList& patches) = 0;
};
