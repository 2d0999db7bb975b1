#pragma once
#include <string>
#include <vector>

// Writes 8-bit PNG files (grey, grey+alpha, RGB or RGBA by channel count). Creates the
// parent folders. Output depends only on the pixels and the compression level.
class PngFile {
public:
    static bool write(const std::string& path, int width, int height, int channels,
                      const std::vector<unsigned char>& pixels, int compression = 6);
};
