#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

// The 8-bit coverage of a rendered FreeType bitmap: rows top first, exactly
// the bitmap's width bytes each, 0 empty to 255 full. Rows are read with the
// bitmap's pitch (a negative pitch stores the bottom row first); pixel modes
// other than 8-bit gray (1-bit monochrome, 2- and 4-bit gray, ...) are
// converted and scaled to 0..255.
namespace GlyphBitmap {

std::vector<std::uint8_t> coverage(FT_Library library, const FT_Bitmap& bitmap);

} // namespace GlyphBitmap
