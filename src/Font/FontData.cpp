/*
 * Grows the glyph table on demand, so any byte value can be stored.
 */
#include "Font/FontData.h"

void FontData::setGlyph(unsigned char c, const GlyphData& glyph)
{
    if (c >= mGlyphs.size())
        mGlyphs.resize(std::size_t(c) + 1, GlyphData());
    mGlyphs[c] = glyph;
}
