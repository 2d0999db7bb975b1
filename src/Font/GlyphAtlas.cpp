/*
 * Measures the set's line height and total width, starts from the power-of-two side initialSide
 * gives, and doubles it while fits() rejects the layout, stopping at kMaxSide. draw() then lays
 * the cells out again at that side, copies each bitmap in and records its window. fits() and
 * draw() wrap rows by the same rule, so a side fits() accepts gives draw() the same rows.
 * mLineHeight and mMaxTop are set before fits() reads them.
 */
#include "Font/GlyphAtlas.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A byte beyond the font data's glyph table reads as a default GlyphData: width, rows and top all
// 0. It adds a top and bottom of 0 to the extremes and takes an empty cell.
const GlyphData& glyphOf(const FontData& data, char c)
{
    static const GlyphData none;
    // Going through unsigned char keeps bytes 128..255 from turning negative where char is signed.
    const auto b = static_cast<unsigned char>(c);
    return b < data.getGlyphCount() ? data.getGlyph(b) : none;
}

} // namespace

int GlyphAtlas::initialSide(int lineHeight, int totalWidth)
{
    // The product is taken in 64 bits so it cannot overflow int. Example: line height 40, total
    // width 3000 gives area 120000, square root about 346.4, log2 about 8.44, rounded up to 9:
    // side 512.
    const double area = double(std::int64_t(lineHeight) * std::int64_t(totalWidth));
    // An area of 0 or 1 gives side 1 and keeps log2 away from 0.
    if (area <= 1.0)
        return 1;
    return int(std::pow(2.0, std::ceil(std::log2(std::sqrt(area)))));
}

GlyphAtlas::GlyphAtlas(const FontData& data, const std::string& charSet)
{
    int maxTop = INT_MIN;
    int minBottom = INT_MAX;
    int totalWidth = 0;
    for (char c : charSet) {
        const GlyphData& g = glyphOf(data, c);
        maxTop = std::max(maxTop, int(g.mBitmapTop));
        // The bottom is the top minus the rows: top 30 with 40 rows gives -10.
        minBottom = std::min(minBottom, int(g.mBitmapTop - float(g.mBitmapRows)));
        // Every glyph adds one gap, even one with an empty bitmap.
        totalWidth += std::max(0, g.mBitmapWidth) + kGap;
    }
    // With no glyphs the extremes would stay INT_MIN and INT_MAX, and their difference would
    // overflow.
    if (charSet.empty()) {
        maxTop = 0;
        minBottom = 0;
    }
    mMaxTop = maxTop;
    mLineHeight = std::max(0, maxTop - minBottom);
    mSide = initialSide(mLineHeight, totalWidth);
    // At kMaxSide the loop stops even if rows still overflow; draw() then clips whatever lies
    // outside.
    while (!fits(data, charSet, mSide) && mSide < kMaxSide)
        mSide *= 2;
    draw(data, charSet);
}

// Every cell within the image: no row runs past the right edge, no cell past the bottom.
bool GlyphAtlas::fits(const FontData& data, const std::string& charSet, int side) const
{
    int x = 0;
    int y = 0;
    for (char c : charSet) {
        const int w = std::max(0, glyphOf(data, c).mBitmapWidth);
        if (x + w > side) {
            y += mLineHeight + kGap;
            x = 0;
        }
        // Checked again after the wrap: a glyph wider than the side, or a row past the bottom,
        // means the side is too small. The trailing gap of a row is not counted.
        if (x + w > side || y + mLineHeight > side)
            return false;
        x += w + kGap;
    }
    return true;
}

int GlyphAtlas::usedHeight(int side, int bottom)
{
    // The step is 8. Example: bottom 100 becomes (100 + 10 + 7) / 8 * 8 = 112 rows, then clamped
    // to between 1 and the side.
    constexpr int step = 1 << kMaxMipmapLevel;
    const int height = (bottom + kGap + step - 1) / step * step;
    return std::max(1, std::min(side, height));
}

void GlyphAtlas::draw(const FontData& data, const std::string& charSet)
{
    struct Cell {
        unsigned char byte;
        int x, y, w;
    };
    std::vector<Cell> cells;
    int x = 0;
    int y = 0;
    for (char c : charSet) {
        const int w = std::max(0, glyphOf(data, c).mBitmapWidth);
        if (x + w > mSide) {
            y += mLineHeight + kGap;
            x = 0;
        }
        cells.push_back({static_cast<unsigned char>(c), x, y, w});
        x += w + kGap;
    }
    // An empty set gives a bottom of 0, so 16 rows clamped to side 1: a 1x1 image.
    mHeight = usedHeight(mSide, charSet.empty() ? 0 : y + mLineHeight);

    const std::size_t side = std::size_t(mSide);
    mImage.assign(side * std::size_t(mHeight), 0);
    mPlacements.clear();
    const float width = float(mSide);
    const float height = float(mHeight);
    for (const Cell& cell : cells) {
        const GlyphData& g = glyphOf(data, char(cell.byte));
        const int h = std::max(0, g.mBitmapRows);
        // A bitmap shorter than width times rows is not copied, but its cell and placement are
        // still kept.
        const bool complete = g.mBitmap.size() >= std::size_t(cell.w) * std::size_t(h);
        for (int i = 0; complete && i < h; ++i) {
            // Offsetting by mMaxTop minus the glyph's top puts every baseline on the same cell
            // row. Example: mMaxTop 30, top 20, cell y 50 gives first row 60.
            const int row = int(float(mMaxTop) - g.mBitmapTop + float(cell.y + i));
            if (row < 0 || row >= mHeight)
                continue;
            for (int j = 0; j < cell.w && cell.x + j < mSide; ++j)
                mImage[std::size_t(row) * side + std::size_t(cell.x + j)] = g.mBitmap[std::size_t(i * cell.w + j)];
        }
        // x is divided by the side and y by the image height, which may be smaller than the side.
        // The extent is the bitmap width by the full line height.
        mPlacements.push_back({cell.byte, TextureGlyph{glm::vec2(float(cell.x) / width, float(cell.y) / height),
                                                       glm::vec2(float(cell.w) / width, float(mLineHeight) / height)}});
    }
}
