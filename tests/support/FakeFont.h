#pragma once

#include "Font/Font.h"

// A font without OpenGL for widget tests and benchmarks: every glyph is 0.5 wide with an advance
// of 0.6, and the font is 1.25 high. Drawing only counts the texts.
class FakeFont : public Font
{
public:
    FakeFont()
    {
        mBoundingBox = {0.0f, -0.25f, 1.0f, 1.0f};
        mGlyphs.resize(128);
        for (Glyph& glyph : mGlyphs) {
            glyph.mWidth = 0.5f;
            glyph.mHeight = 1.0f;
            glyph.mAdvance = 0.6f;
        }
    }

    static constexpr float kHeight = 1.25f;
    // The width that Font gives a text of n bytes.
    static float width(std::size_t n) { return n == 0 ? 0.0f : float(0.5 + 0.001 + double(0.6f * float(n - 1))); }

    int drawnTexts = 0;

protected:
    void doRenderString(const PatchList&) override { ++drawnTexts; }
};
