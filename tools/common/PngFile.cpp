/*
 * Checks the picture and creates the parent folders, then encodes the file row by row through
 * libpng. Every failure is reported on stderr and returns false.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

bool PngFile::write(const std::string& path, int width, int height, int channels,
                    const std::vector<unsigned char>& pixels, int compression)
{
    // Indexed by channel count. Entry 0 is never read, because counts below 1 are rejected.
    static const int kColorTypes[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                       PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    // The byte count must match exactly: a 4x2 RGB picture needs 24 bytes.
    if (channels < 1 || channels > 4 || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels) {
        std::cerr << "PngFile: bad picture for " << path << '\n';
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::cerr << "PngFile: cannot write " << path << '\n';
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp is reached only when both structs exist. A libpng error later in this function
    // returns here with a non-zero value, so this branch also frees the structs and closes the
    // file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::cerr << "PngFile: encoding " << path << " failed\n";
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 kColorTypes[channels], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // Rows are written in stored order, so the first stored row becomes the top of the file.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + stride * y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered output, so a write error may only show up here.
    const bool ok = std::fclose(file) == 0;
    if (!ok) std::cerr << "PngFile: writing " << path << " failed\n";
    return ok;
}
