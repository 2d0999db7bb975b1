#include "Font/GlyphAtlas.h"

#include <climits>
#include <cmath>

namespace {

const GlyphData& glyphOf(const FontData& data, char c)
{
    static const GlyphData none;
    const auto b = static_cast<unsigned char>(c);
    return b < data.getGlyphCount() ? data.getGlyph(b) : none;
}

} // namespace

int GlyphAtlas::initialSide(int lineHeight, int totalWidth)
{
    const double area = double(std::int64_t(lineHeight) * std::int64_t(totalWidth));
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
        minBottom = std::min(minBottom, int(g.mBitmapTop - float(g.mBitmapRows)));
        totalWidth += std::max(0, g.mBitmapWidth) + kGap;
    }
    if (charSet.empty()) {
        maxTop = 0;
        minBottom = 0;
    }
    mMaxTop = maxTop;
    mLineHeight = std::max(0, maxTop - minBottom);
    mSide = initialSide(mLineHeight, totalWidth);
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
        if (x + w > side || y + mLineHeight > side)
            return false;
        x += w + kGap;
    }
    return true;
}

void GlyphAtlas::draw(const FontData& data, const std::string& charSet)
{
    const std::size_t side = std::size_t(mSide);
    mImage.assign(side * side, 0);
    mPlacements.clear();
    const float s = float(mSide);
    int x = 0;
    int y = 0;
    for (char c : charSet) {
        const GlyphData& g = glyphOf(data, c);
        const int w = std::max(0, g.mBitmapWidth);
        const int h = std::max(0, g.mBitmapRows);
        if (x + w > mSide) {
            y += mLineHeight + kGap;
            x = 0;
        }
        const bool complete = g.mBitmap.size() >= std::size_t(w) * std::size_t(h);
        for (int i = 0; complete && i < h; ++i) {
            const int row = int(float(mMaxTop) - g.mBitmapTop + float(y + i));
            if (row < 0 || row >= mSide)
                continue;
            for (int j = 0; j < w && x + j < mSide; ++j)
                mImage[std::size_t(row) * side + std::size_t(x + j)] = g.mBitmap[std::size_t(i * w + j)];
        }
        mPlacements.push_back({static_cast<unsigned char>(c),
                               TextureGlyph{glm::vec2(float(x) / s, float(y) / s),
                                            glm::vec2(float(w) / s, float(mLineHeight) / s)}});
        x += w + kGap;
    }
}
