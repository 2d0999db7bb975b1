/*
 * Tests MipmapChain::of, which builds the levels below a byte picture. levels() starts at level 1,
 * not at the picture itself. Each level halves width and height, rounding down but never below 1,
 * and each texel is the mean of the texels beneath it, rounded half up. An optional maximum caps
 * the number of levels. Pictures the chain cannot halve give an empty chain rather than an error.
 */
#include "Kit/OpenGL/MipmapChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Kit::OpenGL::MipmapChain;
using Kit::OpenGL::TextureData;

namespace {

// Only size, format and bytes are set, so the type stays at its default; the float case overrides
// it.
TextureData picture(GLsizei width, GLsizei height, GLenum format, std::vector<std::uint8_t> bytes)
{
    TextureData data;
    data.width = width;
    data.height = height;
    data.format = format;
    data.data = std::move(bytes);
    return data;
}

struct Expected {
    GLsizei width;
    GLsizei height;
    std::vector<std::uint8_t> data;
};

} // namespace

TEST(MipmapChain, EachLevelIsTheRoundedMeanOfTheTexelsBeneath)
{
    struct Case {
        const char* what;
        TextureData picture;
        int maxLevels;
        std::vector<Expected> levels;
    };
    // Worked example, first case. The left 2×2 block's reds are 0,4,2,6 with mean 3, and the right
    // block's reds are 100,200,101,201 with mean 150.5, which rounds to 151. At level 2, blue is
    // (5+0)/2 = 2.5, which rounds to 3, and alpha is 127.5, which rounds to 128. In the odd-width
    // case, (10+11)/2 = 10.5 gives 11 and the third column is dropped.
    const Case cases[] = {
        {"4 x 2 RGBA: one 2 x 2 block per texel, then the two blocks",
         picture(4, 2, GL_RGBA,
                 {0, 0, 0, 255,   4, 8, 12, 255,   100, 0, 0, 0, 200, 0, 0, 0,  //
                  2, 2, 2, 255,   6, 6, 6, 255,    101, 0, 0, 0, 201, 0, 0, 0}),
         MipmapChain::kAllLevels,
         {{2, 1, {3, 4, 5, 255, 151, 0, 0, 0}}, {1, 1, {77, 2, 3, 128}}}},
        {"odd width: the last column is left out, rows of one texel stay one texel",
         picture(3, 1, GL_RGB, {10, 20, 30, 11, 21, 31, 250, 250, 250}), MipmapChain::kAllLevels,
         {{1, 1, {11, 21, 31}}}},
        {"a column of one texel halves only its height",
         picture(1, 5, GL_RED, {0, 1, 2, 3, 255}), MipmapChain::kAllLevels,
         {{1, 2, {1, 3}}, {1, 1, {2}}}},
        {"two channels, cut off after the first level",
         picture(4, 4, GL_RG, std::vector<std::uint8_t>(32, 9)), 1, {{2, 2, std::vector<std::uint8_t>(8, 9)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // levels()[i] is level i+1, which is why the messages add one.
        const MipmapChain chain = MipmapChain::of(c.picture, c.maxLevels);
        EXPECT_EQ(chain.getFormat(), c.picture.format);
        ASSERT_EQ(chain.levels().size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(chain.levels()[i].width, c.levels[i].width) << "level " << i + 1;
            EXPECT_EQ(chain.levels()[i].height, c.levels[i].height) << "level " << i + 1;
            EXPECT_EQ(chain.levels()[i].data, c.levels[i].data) << "level " << i + 1;
        }
    }
}

TEST(MipmapChain, ALargePictureGoesDownToOneTexelInOpenGLsLevelSizes)
{
    const MipmapChain chain = MipmapChain::of(picture(640, 48, GL_BGRA, std::vector<std::uint8_t>(640 * 48 * 4, 77)));
    // Each side halves with rounding down and stops at 1: the height goes 48, 24, 12, 6, 3, 1, 1,
    // and the width goes down to 5, 2, 1. The chain ends at 1×1 after 9 levels.
    const std::pair<GLsizei, GLsizei> sizes[] = {{320, 24}, {160, 12}, {80, 6}, {40, 3}, {20, 1},
                                                 {10, 1},   {5, 1},    {2, 1},  {1, 1}};
    ASSERT_EQ(chain.levels().size(), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(chain.levels()[i].width, sizes[i].first) << i;
        EXPECT_EQ(chain.levels()[i].height, sizes[i].second) << i;
        EXPECT_EQ(chain.levels()[i].data, std::vector<std::uint8_t>(std::size_t(sizes[i].first * sizes[i].second * 4), 77))
            << i;
    }
}

TEST(MipmapChain, PicturesItCannotHalveGiveAnEmptyChain)
{
    struct Case {
        const char* what;
        TextureData picture;
    };
    // 64 bytes is 2×2 texels × 4 channels × 4 bytes, so the size fits and only the float type
    // rules this picture out.
    TextureData floats = picture(2, 2, GL_RGBA, std::vector<std::uint8_t>(64, 0));
    floats.type = GL_FLOAT;
    const Case cases[] = {
        {"floating-point texels", floats},
        {"an unknown format", picture(2, 2, GL_DEPTH_COMPONENT, std::vector<std::uint8_t>(4, 0))},
        {"fewer bytes than the size needs", picture(4, 4, GL_RGBA, std::vector<std::uint8_t>(60, 0))},
        {"more bytes than the size needs", picture(2, 2, GL_RED, std::vector<std::uint8_t>(5, 0))},
        {"no texels", picture(0, 0, GL_RGBA, {})},
        {"a negative size", picture(-2, 2, GL_RED, std::vector<std::uint8_t>(4, 0))},
        {"a single texel", picture(1, 1, GL_RGBA, {1, 2, 3, 4})},
    };
    // Also empty: an unsupported format, a byte count that is not exactly width × height ×
    // channels, a size of zero or below, and a 1×1 picture, which has no level beneath it.
    for (const Case& c : cases)
        EXPECT_TRUE(MipmapChain::of(c.picture).empty()) << c.what;
    // A maximum of zero levels gives an empty chain even for a picture that could be halved.
    EXPECT_TRUE(MipmapChain::of(picture(2, 2, GL_RED, {1, 2, 3, 4}), 0).empty()) << "no levels asked for";
}
