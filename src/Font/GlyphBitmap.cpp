/*
 * coverage copies an 8-bit gray bitmap with 256 levels directly. Any other bitmap is converted
 * with FT_Bitmap_Convert into a temporary bitmap whose levels are scaled to 0..255, and the
 * temporary is released on success and failure alike. copyGray does the row walk in both cases.
 */
#include "Font/GlyphBitmap.h"

#include FT_BITMAP_H

#include <algorithm>
#include <cstring>

namespace GlyphBitmap {

namespace {

// Rows of one byte per pixel, top first, values scaled from 0..maximum to 0..255.
std::vector<std::uint8_t> copyGray(const FT_Bitmap& bitmap, unsigned maximum)
{
    const std::size_t width = bitmap.width;
    const std::size_t rows = bitmap.rows;
    std::vector<std::uint8_t> out(width * rows);
    // A bitmap without pixels or buffer gives an empty or all-zero result of width times rows
    // bytes.
    if (out.empty() || !bitmap.buffer)
        return out;
    const std::size_t stride = std::size_t(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    for (std::size_t i = 0; i < rows; ++i) {
        // A negative pitch stores the bottom row first, so output row i reads memory row rows - 1
        // - i.
        const std::size_t memoryRow = bitmap.pitch < 0 ? rows - 1 - i : i;
        const unsigned char* source = bitmap.buffer + memoryRow * stride;
        std::uint8_t* target = out.data() + i * width;
        if (maximum == 255) {
            std::memcpy(target, source, width);
        } else {
            for (std::size_t j = 0; j < width; ++j)
                target[j] = std::uint8_t(std::min(255u, unsigned(source[j]) * 255u / maximum));
        }
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> coverage(FT_Library library, const FT_Bitmap& bitmap)
{
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256)
        return copyGray(bitmap, 255);
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    std::vector<std::uint8_t> out;
    // If the conversion fails or changes the size, the result is all zeros at the source's size,
    // so width times rows still holds.
    if (FT_Bitmap_Convert(library, &bitmap, &converted, 1) == 0 && converted.width == bitmap.width &&
        converted.rows == bitmap.rows) {
        // Guards the division: a level count of 0 or 1 uses maximum 1.
        const unsigned maximum = converted.num_grays > 1 ? unsigned(converted.num_grays - 1) : 1u;
        out = copyGray(converted, maximum);
    } else {
        out.assign(std::size_t(bitmap.width) * bitmap.rows, 0);
    }
    FT_Bitmap_Done(library, &converted);
    return out;
}

} // namespace GlyphBitmap
