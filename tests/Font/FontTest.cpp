// Measuring and laying out byte strings: the width and lookup rules and the
// placement of glyph patches along a baseline, with a font whose metrics are
// set by hand.
#include "Font/BaselineLinear.h"
#include "Font/Font.h"
#include "Font/String.h"

#include <gtest/gtest.h>

namespace {

class HandMadeFont : public Font
{
public:
    HandMadeFont()
    {
        mGlyphs.resize(128);
        for (Glyph& g : mGlyphs)
            g.mAdvance = 0.5f; // a byte the set lacks: the default advance
        set(' ', 0.0f, 0.0f, 0.3f);
        set('A', 0.6f, 0.05f, 0.7f);
        set('i', 0.2f, 0.1f, 0.25f);
        set('j', 0.25f, -0.05f, 0.3f);
        mBoundingBox = {-0.2f, -0.25f, 1.5f, 0.95f};
    }
    void set(char c, float width, float bearing, float advance)
    {
        Glyph& g = mGlyphs[static_cast<unsigned char>(c)];
        g.mWidth = width;
        g.mBearingX = bearing;
        g.mAdvance = advance;
    }

protected:
    void doRenderString(const PatchList&) override {}
};

TEST(Font, WidthRules)
{
    HandMadeFont font;
    struct Case
    {
        std::string text;
        float width;
    };
    // Up to the right edge of the last glyph's box: its pen position, bearing and width.
    const Case cases[] = {
        {"", 0.0f},
        {"A", 0.05f + 0.6f + 0.001f},
        {"Ai", 0.7f + 0.1f + 0.2f + 0.001f},
        {"iA", 0.25f + 0.05f + 0.6f + 0.001f},
        {"Aj", 0.7f - 0.05f + 0.25f + 0.001f},  // a negative bearing
        {"A ", 0.7f + 0.0f + 0.001f},           // not the last advance
        {"\x7f", 0.001f},                       // in the table, not in the set: empty box
        {"A\x7f", 0.7f + 0.001f},
        {"\xC4", 0.001f},                       // beyond the table: the space
        {std::string("A\0A", 3), 0.7f + 0.5f + 0.05f + 0.6f + 0.001f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(font.getStringWidth(c.text), c.width) << c.text;
    EXPECT_EQ(font.getStringSize("", nullptr, true), glm::vec3(0.0f, 1.2f, 1.0f));
    EXPECT_FLOAT_EQ(font.getStringSize("Ai", std::make_shared<BaselineLinear>(), false).x, font.getStringWidth("Ai"));
    EXPECT_EQ(font.getStringHeight(""), 0.0f);
    EXPECT_EQ(font.getStringHeight("iA "), 0.7f);
    EXPECT_EQ(font.getStringHeight("\xF0"), 0.3f) << "beyond the table: the space's advance";
    EXPECT_EQ(&font.getGlyph('\xF0'), &font.getGlyph(' '));
}

TEST(Font, AbsoluteLayoutPlacesGlyphsAtPenPositions)
{
    HandMadeFont font;
    BaselineLinear line;
    const Font::PatchList patches = font.layoutString("Aij", line, true, 0.0f);
    ASSERT_EQ(patches.size(), 3u);
    const float starts[] = {1e-8f + 0.05f, 1e-8f + 0.7f + 0.1f, 1e-8f + 0.7f + 0.25f - 0.05f};
    const float widths[] = {0.6f, 0.2f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(patches[std::size_t(i)].second, "Aij"[i]);
        const glm::vec3 a = patches[std::size_t(i)].first.evaluate(0, 1);
        const glm::vec3 b = patches[std::size_t(i)].first.evaluate(1, 1);
        EXPECT_NEAR(a.x, starts[i], 1e-6f) << i;
        EXPECT_NEAR(b.x - a.x, widths[i], 1e-6f) << i;
        EXPECT_NEAR(patches[std::size_t(i)].first.evaluate(0, 0).y, 1.0f, 1e-6f);
    }
    // A start offset shifts every glyph.
    const Font::PatchList shifted = font.layoutString("Aij", line, true, 2.0f);
    EXPECT_NEAR(shifted[2].first.evaluate(0, 1).x, 2.0f + starts[2], 1e-5f);
}

TEST(Font, RelativeLayoutMapsTheTextOntoTheBaseline)
{
    HandMadeFont font;
    BaselineLinear line;
    line.mLength = 10.0f;
    const float w = font.getStringWidth("AiA");
    const Font::PatchList patches = font.layoutString("AiA", line, false, 0.0f);
    EXPECT_NEAR(patches[0].first.evaluate(0, 1).x, 10.0f * (1e-8f + 0.05f) / w, 1e-5f);
    // The last glyph ends just before the baseline's end (0.001 em of room).
    EXPECT_NEAR(patches[2].first.evaluate(1, 1).x, 10.0f * (0.95f + 0.05f + 0.6f) / w, 1e-4f);
    EXPECT_LT(patches[2].first.evaluate(1, 1).x, 10.0f);
    EXPECT_GT(patches[2].first.evaluate(1, 1).x, 9.99f);
}

TEST(String, DefaultsAndAMissingFont)
{
    auto font = std::make_shared<HandMadeFont>();
    const String s("Ai", font);
    EXPECT_EQ(s.mText, "Ai");
    EXPECT_EQ(s.mFont, font);
    EXPECT_TRUE(s.mAbsolute);
    EXPECT_EQ(s.mStartOffset, 0.0f);
    auto line = std::dynamic_pointer_cast<BaselineLinear>(s.mBaseline);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->mLength, 1.0f);
    EXPECT_EQ(line->mOrigin, glm::vec3(0.0f));
    EXPECT_EQ(line->mDirection, glm::vec3(1, 0, 0));
    EXPECT_EQ(line->mUp, glm::vec3(0, 1, 0));
    EXPECT_EQ(s.getStringSize(), font->getStringSize("Ai"));

    // A font that could not be loaded: measures as empty, draws nothing, no crash.
    const String none("Ai", nullptr);
    EXPECT_EQ(none.getStringSize(), glm::vec3(0, 0, 1));
    none.render(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec4(1.0f), nullptr);
    // A font without a program (never loaded) draws nothing either.
    s.render(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec4(0.5f), nullptr);
    EXPECT_EQ(font->mColor->getValue(), glm::vec4(0.5f));
}

} // namespace
