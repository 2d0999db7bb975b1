/*
 * Builds mipmap levels on the processor by repeated 2 x 2 box filtering. of() checks the picture,
 * then calls halve() on each newly made level's bytes until 1 x 1 or maxLevels. channels() maps
 * the format to bytes per texel, and both the size check and the filter depend on it.
 */
#include "Kit/OpenGL/MipmapChain.h"

namespace Kit::OpenGL {

namespace {

// One level from the one above it, c bytes per texel.
MipmapChain::Level halve(const std::uint8_t* source, GLsizei width, GLsizei height, int c)
{
    MipmapChain::Level level;
    // Example: a 5 x 1 level gives 2 x 1; the fifth column is never read and the height stays 1.
    level.width = width > 1 ? width / 2 : 1;
    level.height = height > 1 ? height / 2 : 1;
    level.data.resize(std::size_t(level.width) * std::size_t(level.height) * std::size_t(c));
    const std::size_t rowBytes = std::size_t(width) * std::size_t(c);
    // Along an axis of one texel both taps read the same texel.
    const std::size_t nextColumn = width > 1 ? std::size_t(c) : 0;
    const std::size_t nextRow = height > 1 ? rowBytes : 0;
    std::uint8_t* out = level.data.data();
    for (GLsizei y = 0; y < level.height; ++y) {
        // With a height of 1 the row offset stays 0 and nextRow is 0, so top and bottom are the
        // same row.
        const std::uint8_t* top = source + std::size_t(height > 1 ? 2 * y : 0) * rowBytes;
        const std::uint8_t* bottom = top + nextRow;
        for (GLsizei x = 0; x < level.width; ++x) {
            const std::size_t left = std::size_t(width > 1 ? 2 * x : 0) * std::size_t(c);
            const std::size_t right = left + nextColumn;
            for (int k = 0; k < c; ++k) {
                // Four bytes sum to at most 1020, so unsigned cannot overflow; adding 2 rounds to
                // nearest: a sum of 6 gives 2, a sum of 5 gives 1.
                const unsigned sum = unsigned(top[left + k]) + top[right + k] + bottom[left + k] + bottom[right + k];
                *out++ = std::uint8_t((sum + 2) / 4);
            }
        }
    }
    return level;
}

} // namespace

int MipmapChain::channels(GLenum format)
{
    // The BGR orders have the same byte count as their RGB orders; the filter treats every channel
    // alike, so channel order does not matter to it.
    switch (format) {
    case GL_RED:
        return 1;
    case GL_RG:
        return 2;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

MipmapChain MipmapChain::of(const TextureData& picture, int maxLevels)
{
    return of(picture.data.data(), picture.data.size(), picture.width, picture.height, picture.format, picture.type,
              maxLevels);
}

MipmapChain MipmapChain::of(const std::uint8_t* pixels, std::size_t size, GLsizei width, GLsizei height,
                            GLenum format, GLenum type, int maxLevels)
{
    MipmapChain chain;
    chain.mFormat = format;
    chain.mType = type;
    const int c = channels(format);
    // Example: a 4 x 2 GL_RGB picture must hold exactly 24 bytes. Any failed check returns a chain
    // with format and type set but no levels.
    if (type != GL_UNSIGNED_BYTE || c == 0 || !pixels || width < 1 || height < 1 ||
        size != std::size_t(width) * std::size_t(height) * std::size_t(c))
        return chain;
    const std::uint8_t* above = pixels;
    GLsizei w = width;
    GLsizei h = height;
    // Example: 8 x 2 gives 4 x 1, then 2 x 1, then 1 x 1, so three levels.
    while ((w > 1 || h > 1) && int(chain.mLevels.size()) < maxLevels) {
        chain.mLevels.push_back(halve(above, w, h, c));
        const Level& level = chain.mLevels.back();
        // Each halving reads the level just made, not the original picture.
        above = level.data.data();
        w = level.width;
        h = level.height;
    }
    return chain;
}

} // namespace Kit::OpenGL
