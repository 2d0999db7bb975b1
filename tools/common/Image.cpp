/*
 * Stores a float picture as one interleaved, row-major vector with the top row first. When saved,
 * the values are rounded to bytes and handed to PngFile.
 */
#include "Image.h"

#include "PngFile.h"

#include <algorithm>
#include <cmath>

Image::Image(int width, int height, int channels, float fill)
    : mWidth(width), mHeight(height), mChannels(channels),
      mData(static_cast<std::size_t>(width) * height * channels, fill)
{
}

void Image::set(int x, int y, float r, float g, float b, float a)
{
    const float v[4] = {r, g, b, a};
    // Only the first mChannels values are stored, so g, b and a are ignored on a one-channel
    // image.
    for (int c = 0; c < mChannels; ++c) at(x, y, c) = v[c];
}

float Image::sampleWrapped(float x, float y, int c) const
{
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // Both neighbours wrap: on width 4, x = 3.25 blends column 3 with column 0 by 0.25. Negative
    // coordinates wrap too.
    auto wrap = [](int v, int n) { v %= n; return v < 0 ? v + n : v; };
    const int x0 = wrap(static_cast<int>(fx), mWidth), x1 = wrap(x0 + 1, mWidth);
    const int y0 = wrap(static_cast<int>(fy), mHeight), y1 = wrap(y0 + 1, mHeight);
    const float a = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
    const float b = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
    return a + (b - a) * ty;
}

std::vector<unsigned char> Image::toBytes() const
{
    std::vector<unsigned char> bytes(mData.size());
    for (std::size_t i = 0; i < mData.size(); ++i) {
        const float v = std::clamp(mData[i], 0.0f, 1.0f);
        // Rounds to the nearest byte: 0.5 gives 128.
        bytes[i] = static_cast<unsigned char>(std::lround(v * 255.0f));
    }
    return bytes;
}

bool Image::savePng(const std::string& path, int compression) const
{
    return PngFile::write(path, mWidth, mHeight, mChannels, toBytes(), compression);
}
