#pragma once

#include "Font/FontControlFile.h"

#include <cstdint>
#include <map>

// Makes texture fonts, each file once: create() hands out the font cached
// under the file name (also a failed load, cached as null, so a missing font
// is reported once). The grid resolution is not part of the key. A
// controller that answers from the cache compares later file times with the
// time of the cached font's load.
class TextureFontControlFile : public FontControlFile
{
public:
    using FontControlFile::FontControlFile;

    std::shared_ptr<Font> create() override;

    // Points along each side of a glyph's grid (2: one quad).
    unsigned int mGridResolution = 2;

protected:
    // Packs the glyph bitmaps into the atlas, builds the grid and the
    // "FontTexture" program. False for a font that is not a TextureFont.
    bool doLoad(std::shared_ptr<Font>& font, const std::shared_ptr<const FontData>& data) override;
    std::shared_ptr<Font> doCreate() override;

private:
    static std::map<std::string, std::shared_ptr<Font>> sFontMap;
    // The file time of each cached font's load, for update().
    static std::map<std::string, std::int64_t> sLoadTimes;
};
