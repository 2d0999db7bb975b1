// Pixel tests of the lens-flare pass: the sun's visibility from the depth
// buffer, the glow and the ghosts where the projected sun puts them, and the
// engine flares at the positions handed over, all added in place onto slot 0.
#include "RendererGLFixture.h"

#include "Kit/Scene/MatrixStack.h"
#include "Renderer/RendererLensFlare.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace RendererTest;

namespace {

constexpr int kFlareWidth = RendererGL::kWidth;
constexpr int kFlareHeight = RendererGL::kHeight;

glm::ivec2 pixelOf(glm::vec2 ndc)
{
    return {int((ndc.x * 0.5f + 0.5f) * kFlareWidth), int((ndc.y * 0.5f + 0.5f) * kFlareHeight)};
}

class LensFlareGL : public RendererGL
{
protected:
    void SetUp() override
    {
        RendererGL::SetUp();
        Kit::Scene::MatrixStack::the()->clear(); // the view is the identity: eye space is world space
        mScene = std::make_shared<CameraScene>(kFlareWidth, kFlareHeight);
        mSet = sceneSet(paint([](int, int) { return glm::vec4(0, 0, 0, 1); }));
        setDepth([](int, int) { return 1.0f; });
    }
    void TearDown() override
    {
        Kit::Scene::MatrixStack::the()->clear();
        RendererGL::TearDown();
    }

    // Writes "DepthBuffer" from a function of the pixel (stencil 0).
    template <typename F>
    static void setDepth(F depthAt)
    {
        std::vector<std::uint32_t> packed(std::size_t(kFlareWidth) * kFlareHeight);
        for (int y = 0; y < kFlareHeight; ++y)
            for (int x = 0; x < kFlareWidth; ++x)
                packed[std::size_t(y) * kFlareWidth + std::size_t(x)] = std::uint32_t(double(depthAt(x, y)) * 16777215.0 + 0.5)
                                                                  << 8;
        texture("DepthBuffer")->bind();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kFlareWidth, kFlareHeight, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, packed.data());
    }

    // The eye-space direction that the scene camera projects to n.
    glm::vec3 directionTo(glm::vec2 n) const
    {
        const glm::mat4 p = mScene->getCamera()->getProjectionMatrix();
        return {n.x / p[0][0], n.y / p[1][1], -1.0f};
    }

    std::shared_ptr<CameraScene> mScene;
    std::shared_ptr<TextureSet> mSet;
};

TEST(LensFlareGhosts, SitOnTheLineThroughTheCentreScaledAndDimmedByDistance)
{
    // The sun at the centre: every ghost there, at the largest scale and full colour.
    for (int i = 0; i < 6; ++i) {
        const auto g = RendererLensFlare::ghost(i, {0.0f, 0.0f});
        EXPECT_EQ(g.position, glm::vec2(0.0f));
        EXPECT_EQ(g.scale, 2.0f);
        EXPECT_EQ(g.brightness, 1.0f);
    }
    struct Case {
        int i;
        glm::vec2 position;
        float scale, brightness;
    };
    // The sun at (1, 0): t = -0.5, -0.3, -0.1, 0.1, 0.3, 0.5.
    const Case cases[] = {{0, {-0.5f, 0}, 0.2f, std::sqrt(0.2f)}, {1, {-0.3f, 0}, 1.0f / 3.0f, std::sqrt(1.0f / 3.0f)},
                          {2, {-0.1f, 0}, 1.0f, 1.0f},             {3, {0.1f, 0}, 1.0f, 1.0f},
                          {4, {0.3f, 0}, 1.0f / 3.0f, std::sqrt(1.0f / 3.0f)}, {5, {0.5f, 0}, 0.2f, std::sqrt(0.2f)}};
    for (const Case& c : cases) {
        const auto g = RendererLensFlare::ghost(c.i, {1.0f, 0.0f});
        EXPECT_NEAR(g.position.x, c.position.x, 1e-6f) << c.i;
        EXPECT_NEAR(g.position.y, 0.0f, 1e-6f) << c.i;
        EXPECT_NEAR(g.scale, c.scale, 1e-5f) << c.i;
        EXPECT_NEAR(g.brightness, c.brightness, 1e-5f) << c.i;
    }
    // Closer than 0.1 to the centre: full colour, the scale capped at 2.
    const auto near = RendererLensFlare::ghost(3, {0.3f, 0.0f});
    EXPECT_EQ(near.scale, 2.0f);
    EXPECT_EQ(near.brightness, 1.0f);
}

TEST_F(LensFlareGL, SunOcclusionIsOneValueEverywhereAndZeroWhenTheSunIsCovered)
{
    RendererLensFlare pass;
    pass.setScene(mScene);
    pass.setSunPosition(directionTo({0.2f, -0.1f}));
    const glm::ivec2 sun = pixelOf({0.2f, -0.1f});
    struct Case {
        const char* what;
        float depthLeftOfSun, depthRightOfSun;
        float low, high;
    };
    const Case cases[] = {{"open sky", 1.0f, 1.0f, 1.0f, 1.0f},
                          {"covered", 0.5f, 0.5f, 0.0f, 0.0f},
                          {"half covered", 0.5f, 1.0f, 0.3f, 0.7f}};
    for (const Case& c : cases) {
        setDepth([&](int x, int) { return x < sun.x ? c.depthLeftOfSun : c.depthRightOfSun; });
        fillLikeScene(*mSet);
        pass.render(mSet, 0.016f);
        EXPECT_TRUE(pass.wasSunInFront());
        EXPECT_NEAR(pass.getSunProjection().x, 0.2f, 1e-5f);
        const Picture occlusion = read(texture("OnePixelTexture"));
        ASSERT_EQ(occlusion.pixels.size(), 4u);
        for (const glm::vec4& texel : occlusion.pixels)
            EXPECT_EQ(texel, occlusion.pixels[0]) << c.what << ": the same value at every pixel";
        EXPECT_GE(occlusion.pixels[0].r, c.low) << c.what;
        EXPECT_LE(occlusion.pixels[0].r, c.high) << c.what;
    }
    // Covered: no glow and no ghosts reach the frame.
    const Picture covered = read(texture("DeferredTexture2"));
    int lit = 0;
    for (const glm::vec4& p : covered.pixels)
        lit += glm::any(glm::greaterThan(glm::vec3(p), glm::vec3(0.0f)));
    EXPECT_GT(lit, 0) << "the half-covered sun of the last case shines";
    setDepth([](int, int) { return 0.5f; });
    upload(texture("DeferredTexture2"), paint([](int, int) { return glm::vec4(0, 0, 0, 1); }));
    pass.render(mSet, 0.016f);
    lit = 0;
    for (const glm::vec4& p : read(texture("DeferredTexture2")).pixels)
        lit += glm::any(glm::greaterThan(glm::vec3(p), glm::vec3(0.0f)));
    EXPECT_EQ(lit, 0) << "a covered sun adds nothing";
}

TEST_F(LensFlareGL, GlowAtTheSunAndGhostsOnTheLineThroughTheCentre)
{
    RendererLensFlare pass;
    pass.setScene(mScene);
    const glm::vec2 n(0.8f, 0.6f);
    pass.setSunPosition(directionTo(n));
    const auto slots = mSet->mTextures;
    pass.render(mSet, 0.016f);
    EXPECT_EQ(mSet->mTextures, slots) << "the flares go in place";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    const Picture out = read(texture("DeferredTexture2"));
    save(out, "lensflare-sun");

    // The brightest pixel is the glow's white-hot core at the sun, tinted red.
    glm::ivec2 brightest(0);
    for (int y = 0; y < kFlareHeight; ++y)
        for (int x = 0; x < kFlareWidth; ++x)
            if (out.at(x, y).r > out.at(brightest.x, brightest.y).r)
                brightest = {x, y};
    const glm::ivec2 sun = pixelOf(n);
    EXPECT_LE(std::abs(brightest.x - sun.x), 1);
    EXPECT_LE(std::abs(brightest.y - sun.y), 1);
    EXPECT_GT(out.at(sun.x, sun.y).r, 1.0f);
    EXPECT_GT(out.at(sun.x, sun.y).r, out.at(sun.x, sun.y).g * 1.3f);

    // The outer ghosts sit alone: cyan at -0.5 n, blue at +0.5 n; nothing
    // between them and the frame's corners.
    const glm::vec4 cyan = out.at(pixelOf(-0.5f * n).x, pixelOf(-0.5f * n).y);
    EXPECT_GT(cyan.g, 0.03f);
    EXPECT_GT(cyan.b, 0.03f);
    EXPECT_LT(cyan.r, cyan.g);
    const glm::vec4 blue = out.at(pixelOf(0.5f * n).x, pixelOf(0.5f * n).y);
    EXPECT_GT(blue.b, 0.03f);
    EXPECT_EQ(blue.r, 0.0f);
    EXPECT_EQ(blue.g, 0.0f);
    for (glm::vec2 ndc : {glm::vec2(-0.55f, -0.3f), glm::vec2(-0.97f, -0.97f), glm::vec2(-0.97f, 0.97f),
                          glm::vec2(0.97f, -0.97f)})
        EXPECT_EQ(glm::vec3(out.at(pixelOf(ndc).x, pixelOf(ndc).y)), glm::vec3(0.0f)) << ndc.x << ", " << ndc.y;
    // The frame's alpha stays.
    EXPECT_EQ(out.at(sun.x, sun.y).a, 1.0f);
}

TEST_F(LensFlareGL, EngineFlaresFollowThePositionsAndTheSunBehindDrawsNothing)
{
    // The camera looks along +x: the default sun (-1, 0, 0) is behind it.
    Kit::Scene::MatrixStack::the()->setTop(glm::lookAt(glm::vec3(0.0f), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
    RendererLensFlare pass;
    pass.setScene(mScene);
    pass.setExtraFlareProportion({0.5f, 0.5f});
    pass.setExtraFlareIntensity(0.5f);
    const glm::vec2 twice(-0.5f, 0.5f), once(0.5f, -0.5f);
    pass.setExtraFlarePositions({twice, once, twice});
    pass.render(mSet, 0.016f);
    EXPECT_FALSE(pass.wasSunInFront());
    const Picture out = read(texture("DeferredTexture2"));
    save(out, "lensflare-engines");
    const glm::vec4 a = out.at(pixelOf(twice).x, pixelOf(twice).y);
    const glm::vec4 b = out.at(pixelOf(once).x, pixelOf(once).y);
    EXPECT_GT(b.b, 0.3f) << "a bright star at the position";
    EXPECT_NEAR(a.b, 2.0f * b.b, 2e-3f) << "a position given twice is drawn twice";
    EXPECT_EQ(glm::vec3(out.at(kFlareWidth / 2, kFlareHeight / 2)), glm::vec3(0.0f)) << "no sun flares";
    EXPECT_EQ(glm::vec3(out.at(2, 2)), glm::vec3(0.0f));

    // The list is kept until replaced; an empty list draws nothing.
    pass.setExtraFlarePositions({});
    upload(texture("DeferredTexture2"), paint([](int, int) { return glm::vec4(0, 0, 0, 1); }));
    pass.render(mSet, 0.016f);
    EXPECT_EQ(glm::vec3(read(texture("DeferredTexture2")).at(pixelOf(once).x, pixelOf(once).y)), glm::vec3(0.0f));
}

// A sun straight beside the eye has no place on the screen (its projection
// divides by 0): no sun flares, and nothing that is not a number.
TEST_F(LensFlareGL, ASunBesideTheEyeDrawsNoSunFlares)
{
    RendererLensFlare pass;
    pass.setScene(mScene);
    pass.setSunPosition({1.0f, 0.0f, 0.0f}); // the eye looks along -z
    pass.render(mSet, 0.016f);
    EXPECT_FALSE(pass.wasSunInFront());
    const Picture out = read(texture("DeferredTexture2"));
    for (const glm::vec4& pixel : out.pixels) {
        ASSERT_TRUE(std::isfinite(pixel.r) && std::isfinite(pixel.g) && std::isfinite(pixel.b));
        ASSERT_EQ(glm::vec3(pixel), glm::vec3(0.0f)) << "no sun flares";
    }
}

} // namespace
