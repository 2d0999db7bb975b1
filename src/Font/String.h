#pragma once

#include "Font/Baseline.h"
#include "Font/Font.h"

#include "Kit/OpenGL/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

// A placed text: the bytes, the font, the baseline and the placement mode.
// Users read and replace mText and mFont directly. A String without a font
// (one that could not be loaded) measures as empty and draws nothing.
class String
{
public:
    // The text on a straight baseline of length 1 along +x with up +y and
    // height 1, absolute placement from offset 0.
    String(const std::string& text, const std::shared_ptr<Font>& font);

    // Gives the font the texture and colour, then draws mText with it.
    void render(const glm::mat4& viewProjection, const glm::mat4& transformation, const glm::vec4& color,
                const std::shared_ptr<Kit::OpenGL::Texture>& texture) const;

    // The font's size of the text (Font::getStringSize) with this String's
    // baseline and mode; (0, 0, 1) without a font.
    glm::vec3 getStringSize(const std::string& text) const;
    glm::vec3 getStringSize() const { return getStringSize(mText); }

    std::string mText;
    std::shared_ptr<Baseline> mBaseline;
    std::shared_ptr<Font> mFont;
    bool mAbsolute = true;
    float mStartOffset = 0.0f;
};
