#pragma once

#include "Font/GlyphGeometry.h"

#include <cstdint>
#include <vector>

// What the font data holds of one glyph: metrics in em units, the triangulated
// outline and an 8-bit coverage bitmap of the pixel-height rendering.
struct GlyphData
{
    // The advance of a glyph the font data has no own record for.
    static constexpr float kDefaultAdvance = 0.5f;

    explicit GlyphData(float advance = kDefaultAdvance) : mAdvance(advance) {}

    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mBearingX = 0.0f;
    float mBearingY = 0.0f;
    float mAdvance;
    // Offsets of the bitmap in pixels: left of the pen, and from the baseline up
    // to the bitmap's top row.
    float mBitmapLeft = 0.0f;
    float mBitmapTop = 0.0f;
    GlyphGeometry mGeometry;
    // mBitmapRows rows of exactly mBitmapWidth bytes, top row first; 0 empty, 255 full.
    std::vector<std::uint8_t> mBitmap;
    std::int32_t mBitmapWidth = 0;
    std::int32_t mBitmapRows = 0;

    bool operator==(const GlyphData&) const = default;
};
