// The nine screen-sized pool textures: names, order, formats, clearing, and
// re-allocation in place on a resize (a zero size keeps everything).
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Settings/Settings.h"

using namespace RendererTest;
using Kit::OpenGL::Texture;

namespace {

// Fixture that can change the screen-size settings; its TearDown puts the fixture size back, so
// later tests again see kWidth x kHeight textures.
class PoolGL : public RendererGL
{
protected:
    void TearDown() override
    {
        // Settings come first because pool().resize() takes its new size from them; the base
        // teardown runs only after the pool is back at the fixture size.
        setScreen(kWidth, kHeight);
        pool().resize();
        RendererGL::TearDown();
    }

    // Only writes the two settings; nothing changes size until pool().resize() is called.
    static void setScreen(unsigned width, unsigned height)
    {
        Settings<unsigned int>::the()->set("GFX_ScreenWidth", width);
        Settings<unsigned int>::the()->set("GFX_ScreenHeight", height);
    }

    // The size and internal format OpenGL reports for level 0.
    static glm::ivec3 levelZero(const Texture& texture)
    {
        glm::ivec3 v(0);
        // glGetTexLevelParameteriv queries whatever texture is bound to the target, so this
        // texture must be bound first.
        texture.bind();
        glGetTexLevelParameteriv(texture.getTarget(), 0, GL_TEXTURE_WIDTH, &v.x);
        glGetTexLevelParameteriv(texture.getTarget(), 0, GL_TEXTURE_HEIGHT, &v.y);
        glGetTexLevelParameteriv(texture.getTarget(), 0, GL_TEXTURE_INTERNAL_FORMAT, &v.z);
        return v;
    }

    // Checks both the sizes the wrapper records and the sizes OpenGL reports, so a wrapper that
    // updates its fields without reallocating storage would fail here.
    static void expectEverySize(int width, int height)
    {
        for (const auto& texture : pool().textures()) {
            EXPECT_EQ(texture->getWidth(), width);
            EXPECT_EQ(texture->getHeight(), height);
            const glm::ivec3 level = levelZero(*texture);
            EXPECT_EQ(level.x, width);
            EXPECT_EQ(level.y, height);
        }
    }
};

TEST_F(PoolGL, NineTexturesInPoolOrderWithTheirFormatsRegisteredByName)
{
    const auto& textures = pool().textures();
    ASSERT_EQ(textures.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const std::string name = FullscreenTexturePool::kNames[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(textures[i], texture(name));
        // Index 0 is the depth-stencil texture, a 2D texture; the other eight are rectangle
        // RGBA16F colour textures.
        const bool depth = i == 0;
        EXPECT_EQ(textures[i]->getTarget(), GLenum(depth ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE));
        EXPECT_EQ(textures[i]->getFormat(), GLenum(depth ? GL_DEPTH_STENCIL : GL_RGBA));
        EXPECT_EQ(textures[i]->getType(), GLenum(depth ? GL_UNSIGNED_INT_24_8 : GL_FLOAT));
        EXPECT_EQ(levelZero(*textures[i]).z, GLint(depth ? GL_DEPTH24_STENCIL8 : GL_RGBA16F));
        GLint filter = 0, wrap = 0;
        glGetTexParameteriv(textures[i]->getTarget(), GL_TEXTURE_MIN_FILTER, &filter);
        glGetTexParameteriv(textures[i]->getTarget(), GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(filter, GL_LINEAR);
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    }
    expectEverySize(kWidth, kHeight);
    EXPECT_EQ(std::string(FullscreenTexturePool::kNames[0]), "DepthBuffer");
    EXPECT_EQ(std::string(FullscreenTexturePool::kNames[8]), "LaneColor");
}

TEST_F(PoolGL, ClearFillsEveryColourTextureWithTheClearColour)
{
    // Values outside 0 to 1 (5 and -1) are still exact in half floats, so any texel the clear
    // missed stands out.
    const Picture marks = paint([](int, int) { return glm::vec4(5.0f, -1.0f, 0.5f, 0.25f); });
    // Starts at 1 so the depth-stencil texture is not uploaded to.
    for (std::size_t i = 1; i < 9; ++i)
        upload(pool().textures()[i], marks);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    pool().clear();
    // Sets the clear colour back to zero so later tests are not affected by it.
    glClearColor(0, 0, 0, 0);
    for (std::size_t i = 1; i < 9; ++i) {
        const Picture cleared = read(pool().textures()[i]);
        EXPECT_EQ(cleared.at(0, 0), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f)) << FullscreenTexturePool::kNames[i];
        EXPECT_EQ(cleared.at(kWidth - 1, kHeight - 1), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    }
    // clear() must leave the window framebuffer bound.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(PoolGL, ResizeReallocatesInPlaceAndClears)
{
    // Raw pointers are kept so the test can check identity after the resize, not just equal
    // contents.
    std::vector<Texture*> before;
    for (const auto& texture : pool().textures())
        before.push_back(texture.get());
    setScreen(100, 80);
    EXPECT_TRUE(pool().resize());
    expectEverySize(100, 80);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(pool().textures()[i].get(), before[i]) << "a resize keeps the texture objects";
    // Texel (99, 79) exists only at the new 100 x 80 size; reading zero there shows the new
    // storage was cleared.
    EXPECT_EQ(read(texture("DeferredTexture1")).at(99, 79), glm::vec4(0.0f));
}

TEST_F(PoolGL, ZeroSizeOfAMinimisedWindowIsIgnored)
{
    const Picture marks = paint([](int x, int y) { return glm::vec4(float(x), float(y), 1.0f, 1.0f); });
    upload(texture("DeferredTexture3"), marks);
    // Each pair has at least one zero side, and each must be refused: resize returns false and
    // every size stays as it was.
    for (auto [width, height] : {std::pair{0u, 0u}, std::pair{0u, 600u}, std::pair{800u, 0u}}) {
        setScreen(width, height);
        EXPECT_FALSE(pool().resize());
        expectEverySize(kWidth, kHeight);
    }
    EXPECT_EQ(read(texture("DeferredTexture3")).pixels, marks.pixels) << "the contents stay as well";
}

} // namespace
