/*
 * String keeps no GPU state. render and getStringSize forward to the shared Font, together with
 * this String's baseline, mode and start offset.
 */
#include "Font/String.h"

#include "Font/BaselineLinear.h"

String::String(const std::string& text, const std::shared_ptr<Font>& font)
    : mText(text), mBaseline(std::make_shared<BaselineLinear>()), mFont(font)
{
}

void String::render(const glm::mat4& viewProjection, const glm::mat4& transformation, const glm::vec4& color,
                    const std::shared_ptr<Kit::OpenGL::Texture>& texture) const
{
    if (!mFont)
        return;
    // The font's texture and colour uniforms are set before every draw, so Strings sharing a font
    // each draw with their own values.
    mFont->mTexture->setValue(texture);
    mFont->mColor->setValue(color);
    mFont->renderString(mText, viewProjection, transformation, mBaseline, mAbsolute, mStartOffset);
}

glm::vec3 String::getStringSize(const std::string& text) const
{
    if (!mFont)
        return glm::vec3(0.0f, 0.0f, 1.0f);
    return mFont->getStringSize(text, mBaseline, mAbsolute);
}
