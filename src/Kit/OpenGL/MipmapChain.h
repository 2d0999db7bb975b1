#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/TextureData.h"

#include <cstdint>
#include <vector>

namespace Kit::OpenGL {

// The smaller pictures (mipmap levels 1, 2, ...) of a picture, made on the
// processor, so that any thread may make them. Each texel of a level is the
// rounded mean of the 2 x 2 texels beneath it; at an odd edge the last row or
// column of the larger level is left out, and an axis of one texel stays one
// texel. Level sizes follow OpenGL's: half of the level above, rounded down,
// at least 1.
//
// Why not glGenerateMipmap: a software rasteriser such as llvmpipe draws the
// levels with a routine it compiles at the first use of each texture format
// and target, at about a tenth of a second each, in every new process.
class MipmapChain
{
public:
    static constexpr int kAllLevels = 1000;

    struct Level {
        GLsizei width = 0;
        GLsizei height = 0;
        std::vector<std::uint8_t> data;
    };

    MipmapChain() = default;

    // Levels 1 to maxLevels (or to 1 x 1, whichever comes first) of a tightly
    // packed picture of unsigned bytes in GL_RED, GL_RG, GL_RGB or GL_RGBA
    // (or their BGR orders). Empty for any other format or type, for a picture
    // of 1 x 1 or none, or for a data size that does not match the size.
    static MipmapChain of(const TextureData& picture, int maxLevels = kAllLevels);
    static MipmapChain of(const std::uint8_t* pixels, std::size_t size, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, int maxLevels = kAllLevels);

    // The number of bytes a texel has in the given format (unsigned bytes);
    // 0 for a format the chain does not know.
    static int channels(GLenum format);

    bool empty() const { return mLevels.empty(); }
    const std::vector<Level>& levels() const { return mLevels; }
    GLenum getFormat() const { return mFormat; }
    GLenum getType() const { return mType; }

private:
    std::vector<Level> mLevels;
    GLenum mFormat = GL_RGBA;
    GLenum mType = GL_UNSIGNED_BYTE;
};

} // namespace Kit::OpenGL
