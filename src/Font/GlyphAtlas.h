#pragma once

#include "Font/FontData.h"
#include "Font/TextureGlyph.h"

#include <cstdint>
#include <string>
#include <vector>

// The single-channel atlas of a texture font: the coverage bitmaps of a
// character set packed row by row into an image, every glyph in a cell
// one line high with its baseline on a common row of the cell, 10 empty texels
// between two glyphs of a row and between two rows (so that the filtered,
// smaller mipmap levels of one glyph's window take in nothing of its
// neighbours). The side starts as the power of two whose square holds the line
// height times the total width; when the rows do not fit, the side doubles and
// the glyphs are laid out again. The image is the side wide but only as high
// as its rows and the gap below the last one, rounded up to a multiple of the
// texels of the smallest mipmap level sampled: the empty rows a square would
// have below them are left out (a font's atlas is mostly one of those), and
// every level samples the same texels as it would in the square.
class GlyphAtlas
{
public:
    // Empty texels between two glyphs and between two rows.
    static constexpr int kGap = 10;
    // The side is not enlarged past this; glyphs beyond it are left out.
    static constexpr int kMaxSide = 8192;
    // The smallest mipmap level the font samples: its texels (2^3 = 8 atlas
    // texels) stay narrower than the gaps.
    static constexpr int kMaxMipmapLevel = 3;

    struct Placement
    {
        unsigned char byte;
        TextureGlyph window;
    };

    // Lays out the glyphs of every byte of the set, in order (a repeated
    // byte takes a cell each time).
    GlyphAtlas(const FontData& data, const std::string& charSet);

    // The width of the image.
    int getSide() const { return mSide; }
    // The rows of the image: at most the side.
    int getHeight() const { return mHeight; }
    int getLineHeight() const { return mLineHeight; }
    // getHeight() rows top first, side bytes each; 0 outside every glyph.
    // Placements are in fractions of the width and of the height.
    const std::vector<std::uint8_t>& getImage() const { return mImage; }
    // One entry per byte of the set, in its order.
    const std::vector<Placement>& getPlacements() const { return mPlacements; }

    // The first side, from the product of line height and total width.
    static int initialSide(int lineHeight, int totalWidth);
    // The height of an image of that side whose last row of cells ends at
    // the texel row bottom.
    static int usedHeight(int side, int bottom);

private:
    bool fits(const FontData& data, const std::string& charSet, int side) const;
    void draw(const FontData& data, const std::string& charSet);

    int mMaxTop = 0;
    int mLineHeight = 0;
    int mSide = 1;
    int mHeight = 1;
    std::vector<std::uint8_t> mImage;
    std::vector<Placement> mPlacements;
};
