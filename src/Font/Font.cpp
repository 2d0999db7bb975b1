/*
 * Measures and lays out byte strings with the glyph table and draws them through the subclass's
 * doRenderString. layoutString walks a pen across the text, turning each glyph's bearing and width
 * into a strip of the baseline. renderString uploads the matrices, makes the program current and
 * wraps the subclass call in blending. The uniform objects are made once in the constructor and
 * shared with every program that updateUniformAttachments builds.
 */
#include "Font/Font.h"

#include "Kit/OpenGL/GL.h"

#include <algorithm>

using namespace Kit::OpenGL;

Font::Font()
    : mViewProjection(std::make_shared<UniformMatrix4f>()),
      mTransformation(std::make_shared<UniformMatrix4f>()),
      mTexture(std::make_shared<UniformTexture>()),
      mColor(std::make_shared<Uniform4f>(glm::vec4(1.0f))),
      mUseTexture(std::make_shared<Uniform1f>(0.0f))
{
}

const Glyph& Font::getGlyph(char c) const
{
    // One shared default glyph answers when the table does not reach the space.
    static const Glyph none;
    const auto entry = entryOf(mGlyphs.size(), c);
    return entry ? mGlyphs[*entry] : none;
}

float Font::getStringWidth(const std::string& text) const
{
    if (text.empty())
        return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        sum += getGlyph(text[i]).mAdvance;
    // The text ends at the right edge of the last glyph's box, which starts
    // at the pen position plus the glyph's bearing.
    const Glyph& last = getGlyph(text.back());
    // Summed in double: e.g. advances 0.5 and 0.6, then a last glyph with bearing 0.1 and width
    // 0.4, give 1.1 + 0.5 + 0.001 = 1.601.
    return float(double(last.mBearingX + last.mWidth) + 0.001 + double(sum));
}

glm::vec3 Font::getStringSize(const std::string& text, const std::shared_ptr<Baseline>&, bool) const
{
    return glm::vec3(getStringWidth(text), mBoundingBox[3] - mBoundingBox[1], 1.0f);
}

float Font::getStringHeight(const std::string& text) const
{
    float height = 0.0f;
    for (char c : text)
        height = std::max(height, getGlyph(c).mAdvance);
    return height;
}

Font::PatchList Font::layoutString(const std::string& text, const Baseline& baseline, bool absolute,
                                   float startOffset) const
{
    // In relative mode positions are divided by the width left after the offset: e.g. width 2 and
    // offset 0 put a glyph at pen 1 with bearing 0.1 at parameter 0.55, spanning its width / 2.
    const float width = absolute ? 0.0f : getStringWidth(text) - startOffset;
    PatchList patches(text.size(), {BaselineSurfacePatch(), char(0)});
    float pen = float(double(startOffset) + 1e-8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = getGlyph(text[i]);
        if (absolute)
            patches[i].first = baseline.getSurfacePatchAbsolute(pen + g.mBearingX, g.mWidth);
        else
            patches[i].first = baseline.getSurfacePatchRelative((pen + g.mBearingX) / width, g.mWidth / width);
        patches[i].second = text[i];
        pen += g.mAdvance;
    }
    return patches;
}

void Font::renderString(const std::string& text, const glm::mat4& viewProjection, const glm::mat4& transformation,
                        const std::shared_ptr<Baseline>& baseline, bool absolute, float startOffset)
{
    // Without a linked program or a baseline, nothing is laid out and no GL state is changed.
    if (!mShaderProgram || !mShaderProgram->getShaderProgram() || !baseline)
        return;
    const PatchList patches = layoutString(text, *baseline, absolute, startOffset);
    mViewProjection->setValue(viewProjection);
    mTransformation->setValue(transformation);
    mShaderProgram->use();
    // Blending is enabled only around the subclass's drawing and disabled afterwards, whatever
    // state was set before.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    doRenderString(patches);
    glDisable(GL_BLEND);
}

void Font::updateUniformAttachments(ShaderProgramObjectControl& control)
{
    control.uniform("uTransformation", mTransformation)
        .uniform("uViewProjection", mViewProjection)
        .uniform("uColor", mColor)
        .uniform("uUseTexture", mUseTexture);
}
