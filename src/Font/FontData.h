#pragma once

#include "Font/GlyphData.h"

#include <array>
#include <vector>

// Everything the fonts take from a font file: the face metrics in em units
// (font units divided by units per em, y up) and one glyph record per byte
// value of the loaded character set.
class FontData
{
public:
    FontData() = default;
    virtual ~FontData() = default;
    FontData(const FontData&) = default;
    FontData& operator=(const FontData&) = default;
    FontData(FontData&&) = default;
    FontData& operator=(FontData&&) = default;

    // Stores a copy of the glyph under the byte; a byte at or beyond the glyph
    // count first grows the table with default records.
    void setGlyph(unsigned char c, const GlyphData& glyph);
    // Entry c; the caller keeps c below the glyph count.
    const GlyphData& getGlyph(unsigned char c) const { return mGlyphs[c]; }
    std::size_t getGlyphCount() const { return mGlyphs.size(); }

    bool operator==(const FontData&) const = default;

    float mAscender = 0.0f;
    float mLineHeight = 0.0f;
    // Min x, min y, max x, max y.
    std::array<float, 4> mBoundingBox{};
    float mMaxAdvanceWidth = 0.0f;
    float mMaxAdvanceHeight = 0.0f;
    std::vector<GlyphData> mGlyphs;
};
