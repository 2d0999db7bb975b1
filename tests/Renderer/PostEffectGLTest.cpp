// Pixel tests of the after-image, motion-blur, tone-mapping and bloom passes on
// the game's own shaders and quad, with synthetic inputs: known colour images,
// a synthetic velocity image and a stand-in scene whose camera gives the frame
// size.
#include "FakePass.h"
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Kit/Scene/Camera.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RenderPath.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererTonemap.h"
#include "Scene/Scene.h"

#include <cmath>
#include <limits>

using namespace RendererTest;
using TestSupport::CapturedStdout;

namespace {

float luminance(glm::vec4 c)
{
    return glm::dot(glm::vec3(c), glm::vec3(0.30f, 0.59f, 0.11f));
}

// A picture to look at: HDR values divided by a scale.
Picture scaled(Picture picture, float scale)
{
    for (auto& pixel : picture.pixels)
        pixel = glm::vec4(glm::vec3(pixel) / scale, 1.0f);
    return picture;
}

// Stripes of colour: a picture whose every pixel differs from its neighbours.
glm::vec4 rainbow(int x, int y)
{
    return {float(x % 16) / 16.0f, float(y % 8) / 8.0f, float((x + y) % 5) / 5.0f, 1.0f};
}

// Fills the depth-stencil texture with one depth (it has no initial contents).
void clearDepth(float depth)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                           RendererGL::texture("DepthBuffer")->getObjectName(), 0);
    glDepthMask(GL_TRUE);
    glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, 0);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

using PostEffectGL = RendererGL;

// ---------------------------------------------------------------- after image

TEST_F(PostEffectGL, AfterImageBlendsTheHistoryByItsIntensity)
{
    const Picture first = paint([](int x, int) { return glm::vec4(x < 80 ? 1.0f : 0.0f, 0.0f, 0.0f, 1.0f); });
    const Picture second = paint([](int, int y) { return glm::vec4(0.0f, y < 60 ? 1.0f : 0.0f, 0.0f, 1.0f); });
    RendererAfterImage pass;
    EXPECT_FLOAT_EQ(pass.getIntensity(), 0.9f);
    auto set = sceneSet(first);

    // The trail starts from the first picture when the node was switched.
    pass.mEnabledChanged = true;
    pass.updateTextures(set);
    EXPECT_FALSE(pass.mEnabledChanged);
    EXPECT_EQ(set->mTextures[TextureSet::eColor], texture("DeferredTexture2")) << "the wiring changes no slot";
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(nearColour(read(pass.getHistoryTexture(k)).at(10, 100), {1, 0, 0, 1}, 1e-3f)) << k;

    // Each frame writes the other history texture, which becomes slots 0 and 5.
    pass.setIntensity(0.5f);
    EXPECT_EQ(pass.getHistoryIndex(), 0) << "setIntensity changes only the strength";
    const char* const written[] = {"DeferredTextureAfterImage1", "DeferredTextureAfterImage0",
                                   "DeferredTextureAfterImage1"};
    // Frame by frame the first picture fades by half: red 0.5, 0.25, 0.125.
    for (int frame = 0; frame < 3; ++frame) {
        fillLikeScene(*set);
        upload(texture("DeferredTexture2"), second);
        pass.render(set, 0.016f);
        EXPECT_EQ(set->mTextures[TextureSet::eColor], texture(written[frame])) << frame;
        EXPECT_EQ(set->mTextures[TextureSet::eAfterImage], texture(written[frame])) << frame;
        EXPECT_EQ(set->mTextures[TextureSet::eVelocity], texture("DeferredTexture4"));
        const Picture out = read(texture(written[frame]));
        save(out, "afterimage-frame" + std::to_string(frame));
        const float red = std::pow(0.5f, float(frame + 1));
        EXPECT_TRUE(nearColour(out.at(10, 10), {red, 1.0f - red, 0, 1}, 2e-3f)) << frame; // both lit
        EXPECT_TRUE(nearColour(out.at(150, 100), {0, 0, 0, 1}, 1e-3f)) << frame;         // neither
        EXPECT_TRUE(nearColour(out.at(10, 100), {red, 0, 0, 1}, 2e-3f)) << frame;         // only the trail
    }
    // A second wiring without a switch leaves the trail alone.
    pass.updateTextures(set);
    EXPECT_TRUE(nearColour(read(texture(written[2])).at(10, 100), {0.125f, 0, 0, 1}, 2e-3f));
}

TEST_F(PostEffectGL, AfterImageAtIntensityZeroPassesTheColourUnchanged)
{
    const Picture image = paint(rainbow);
    RendererAfterImage pass;
    pass.setIntensity(0.0f);
    auto set = sceneSet(image);
    const Picture stored = read(texture("DeferredTexture2"));
    for (int frame = 0; frame < 2; ++frame) {
        fillLikeScene(*set);
        pass.render(set, 0.016f);
        const Picture out = read(set->mTextures[TextureSet::eColor]);
        int wrong = 0;
        for (std::size_t i = 0; i < out.pixels.size(); ++i)
            wrong += out.pixels[i] != stored.pixels[i];
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

TEST_F(PostEffectGL, AfterImageClearKeepsTheClearColourAndNeedsAnImage)
{
    RendererAfterImage pass;
    const Picture before = read(pass.getHistoryTexture(0));
    {
        // Before the first render there is no image to restart the trail from.
        CapturedStdout out;
        pass.clearTextures();
        EXPECT_EQ(out.count("AfterImage::clearTextures: no colour image rendered yet"), 1) << out.text();
        EXPECT_EQ(read(pass.getHistoryTexture(0)).pixels, before.pixels);
    }
    // The direct restart copies the last input into both history textures and
    // leaves the clear colour of the game as it was.
    auto set = sceneSet(paint([](int, int) { return glm::vec4(0.25f, 0.5f, 0.75f, 1.0f); }));
    pass.render(set, 0.016f);
    upload(texture("DeferredTexture2"), paint([](int, int) { return glm::vec4(0.0f, 1.0f, 0.0f, 1.0f); }));
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    pass.clearTextures();
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    EXPECT_TRUE(nearColour({clear[0], clear[1], clear[2], clear[3]}, {0.1f, 0.2f, 0.3f, 0.4f}, 1e-6f));
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(nearColour(read(pass.getHistoryTexture(k)).at(70, 70), {0, 1, 0, 1}, 1e-3f)) << k;
}

// A life lost in the middle of a frame restarts the trail. By then the texture
// the pass read in the frame before may hold what the later passes drew over it
// (the GUI, the finished picture): the trail starts from the next frame's own
// colour input instead, so no HUD is left ghosting over the game-over screen.
TEST_F(PostEffectGL, AfterImageRestartStartsFromTheNextInputNotFromWhatWasDrawnOverTheLast)
{
    const auto flat = [](glm::vec4 c) { return paint([c](int, int) { return c; }); };
    RendererAfterImage pass;
    pass.setIntensity(0.88f);
    auto set = sceneSet(flat({0.0f, 0.0f, 1.0f, 1.0f}));
    pass.render(set, 0.016f);
    const Picture trail = read(pass.getHistoryTexture(pass.getHistoryIndex()));
    upload(texture("DeferredTexture2"), flat({1.0f, 1.0f, 1.0f, 1.0f})); // the text drawn over it

    pass.restartTrail();
    EXPECT_TRUE(pass.isRestartPending());
    EXPECT_EQ(read(pass.getHistoryTexture(pass.getHistoryIndex())).pixels, trail.pixels) << "nothing copied yet";

    fillLikeScene(*set);
    upload(texture("DeferredTexture2"), flat({0.0f, 1.0f, 0.0f, 1.0f}));
    pass.render(set, 0.016f);
    EXPECT_FALSE(pass.isRestartPending());
    const Picture out = read(set->mTextures[TextureSet::eColor]);
    save(out, "afterimage-restart");
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{150, 100}})
        EXPECT_TRUE(nearColour(out.at(x, y), {0, 1, 0, 1}, 2e-3f)) << x << ", " << y;
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(nearColour(read(pass.getHistoryTexture(k)).at(70, 70), {0, 1, 0, 1}, 2e-3f)) << k;
}

// ---------------------------------------------------------------- motion blur

TEST_F(PostEffectGL, MotionBlurScalesItsStrengthByTheFrameTime)
{
    struct Case {
        float base;
        float seconds;
        float expected;
    };
    const Case cases[] = {
        {155.0f, 0.033f, 155.0f},    {155.0f, 0.1f, 51.15f}, {155.0f, 0.0165f, 310.0f},
        {155.0f, 0.0f, 155.0f},      {155.0f, -0.5f, 155.0f}, {0.0f, 0.016f, 0.0f},
        {155.0f, std::numeric_limits<float>::quiet_NaN(), 155.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RendererMotionBlur::scaledMultiplier(c.base, c.seconds), c.expected, c.expected * 1e-5f)
            << c.base << " at " << c.seconds;
}

TEST_F(PostEffectGL, MotionBlurSmearsAlongTheVelocityAndKeepsStillPixels)
{
    // Thin white upright lines every 40 pixels on dark blue; the left half moves
    // 12 pixels per frame to the right, the right half stands still.
    const Picture image = paint([](int x, int) {
        return x % 40 == 20 || x % 40 == 21 ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.2f, 1.0f);
    });
    const Picture velocity = paint([](int x, int) {
        return x < 80 ? glm::vec4(12.0f / float(kWidth), 0.0f, 0.0f, 1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    });
    auto set = sceneSet(image);
    upload(texture("DeferredTexture4"), velocity);
    clearDepth(1.0f);
    const auto slots = set->mTextures;

    RendererMotionBlur pass;
    pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
    EXPECT_EQ(pass.getCameraWidth(), float(kWidth));
    EXPECT_EQ(pass.getCameraHeight(), float(kHeight));
    pass.updateTextures(set);
    const auto target = pass.getTarget();
    EXPECT_EQ(nameOf(target), "DeferredTexture0") << "the normals count as free";
    pass.render(set, 0.033f);
    EXPECT_EQ(pass.getMultiplier(), 155.0f) << "the base is kept after the frame";
    EXPECT_EQ(set->mTextures[TextureSet::eColor], target);
    for (std::size_t slot = 1; slot < TextureSet::eSlotCount; ++slot)
        EXPECT_EQ(set->mTextures[slot], slots[slot]) << slot;

    const Picture stored = read(texture("DeferredTexture2"));
    const Picture out = read(target);
    save(image, "motionblur-input");
    save(out, "motionblur-output");
    // The still half is the input, pixel for pixel.
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 80; x < kWidth; ++x)
            changed += out.at(x, y) != stored.at(x, y);
    EXPECT_EQ(changed, 0);
    // The moving line at x = 20, 21 spreads over about 12 pixels around itself,
    // keeps its energy, and not upwards or downwards.
    for (int y : {5, 60, 110}) {
        float energy = 0.0f;
        int lit = 0;
        for (int x = 4; x < 38; ++x) {
            const float white = out.at(x, y).r;
            energy += white;
            lit += white > 0.05f;
            EXPECT_LE(white, 0.4f) << x;
        }
        EXPECT_NEAR(energy, 2.0f, 0.25f) << "row " << y;
        EXPECT_GE(lit, 10) << "row " << y;
        EXPECT_LE(lit, 16) << "row " << y;
        EXPECT_LT(out.at(6, y).r, 1e-3f) << "beyond the smear";
        EXPECT_TRUE(nearColour(out.at(20, y), out.at(20, 60), 1e-3f));
    }
    // Blue stays blue where nothing white came by.
    EXPECT_TRUE(nearColour(out.at(4, 30), {0, 0, 0.2f, 1}, 1e-3f));

    // Half the frame time doubles the smear (twice the lit width), capped strength aside.
    fillLikeScene(*set);
    pass.render(set, 0.0165f);
    const Picture faster = read(target);
    save(faster, "motionblur-output-halftime");
    int lit = 0;
    for (int x = 0; x < 40; ++x)
        lit += faster.at(x, 60).r > 0.02f;
    EXPECT_GE(lit, 20);
}

TEST_F(PostEffectGL, MotionBlurWithoutVelocityKeepsTheFrameSharp)
{
    const Picture image = paint(rainbow);
    auto set = sceneSet(image);
    set->mTextures[TextureSet::eVelocity] = nullptr;
    RendererMotionBlur pass;
    pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
    pass.updateTextures(set);
    CapturedStdout out;
    pass.render(set, 0.0f);
    pass.render(set, 0.0f);
    EXPECT_EQ(out.count("MotionBlur::render: no velocity image in the texture set"), 1) << out.text();
    EXPECT_EQ(read(set->mTextures[TextureSet::eColor]).pixels, read(texture("DeferredTexture2")).pixels);
}

// ---------------------------------------------------------------- tone mapping

TEST_F(PostEffectGL, TonemapHalvingCountCoversTheLargerSide)
{
    struct Case {
        int width, height, passes;
    };
    const Case cases[] = {{1280, 720, 11}, {1024, 768, 10}, {720, 1280, 11}, {160, 120, 8},
                          {8, 120, 7},     {1, 1, 0},       {2, 1, 1},       {1, 3, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(RendererTonemap::halvingCount(c.width, c.height), c.passes) << c.width << " x " << c.height;
}

TEST_F(PostEffectGL, TonemapFindsTheBrightestPixelWhereverItIs)
{
    struct Case {
        int sceneWidth, sceneHeight; // the camera viewport
        glm::ivec2 bright;
    };
    // Edges, odd places, and a tall narrow frame whose width alone would stop
    // the halving before the top rows.
    const Case cases[] = {{kWidth, kHeight, {0, 0}},   {kWidth, kHeight, {159, 119}}, {kWidth, kHeight, {77, 33}},
                          {kWidth, kHeight, {158, 1}}, {kWidth, kHeight, {1, 118}},   {8, 120, {5, 110}},
                          {99, 57, {98, 56}}};
    RendererTonemap pass;
    for (const Case& c : cases) {
        const Picture image = paint([&](int x, int y) {
            return glm::ivec2(x, y) == c.bright ? glm::vec4(6.0f, 6.0f, 6.0f, 1.0f)
                                                 : glm::vec4(0.2f, 0.1f, 0.3f, 1.0f);
        });
        auto set = sceneSet(image);
        pass.setScene(std::make_shared<CameraScene>(c.sceneWidth, c.sceneHeight));
        pass.updateTextures(set);
        EXPECT_EQ(pass.getLumTexture(0)->getWidth(), (c.sceneWidth + 1) / 2);
        EXPECT_EQ(pass.getLumTexture(1)->getHeight(), (c.sceneHeight + 1) / 2);
        pass.render(set, 0.016f);
        EXPECT_NEAR(pass.getLastMaximum(), 6.0f, 6e-3f) << c.bright.x << ", " << c.bright.y << " in "
                                                         << c.sceneWidth << " x " << c.sceneHeight;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.sceneWidth);
        EXPECT_EQ(viewport[3], c.sceneHeight);
        applyPostChainState();
    }
}

TEST_F(PostEffectGL, TonemapMapsABrightImageIntoTheDisplayableRange)
{
    // A horizontal ramp of luminance 0 to 8 in warm colours, rows of differing hue.
    const Picture image = paint([](int x, int y) {
        const float level = 8.0f * float(x) / float(kWidth - 1);
        return glm::vec4(level, level * (0.5f + float(y) / 240.0f), level * 0.3f, 1.0f);
    });
    RendererTonemap pass;
    pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
    auto set = sceneSet(image);
    pass.updateTextures(set);
    // The luminance textures hold nothing stray after their allocation.
    for (int k = 0; k < 2; ++k)
        for (const glm::vec4& texel : read(pass.getLumTexture(k)).pixels)
            ASSERT_EQ(texel.r, 0.0f);

    const float brightest = luminance(read(texture("DeferredTexture2")).at(kWidth - 1, kHeight - 1));
    EXPECT_FLOAT_EQ(pass.getLumCap(), 1.0f);
    pass.render(set, 0.016f);
    EXPECT_NEAR(pass.getLastMaximum(), brightest, 0.01f);
    EXPECT_NEAR(pass.getLumCap(), 0.99f * 1.0f + 0.01f * pass.getLastMaximum(), 1e-5f);
    // The cap closes 1 % of the distance each frame, at any frame time.
    float cap = pass.getLumCap();
    for (int frame = 0; frame < 150; ++frame) {
        fillLikeScene(*set);
        pass.render(set, frame % 2 ? 0.001f : 0.5f);
        const float expected = float(0.99 * double(cap) + (1.0 - 0.99) * double(pass.getLastMaximum()));
        ASSERT_NEAR(pass.getLumCap(), expected, 1e-4f) << frame;
        cap = pass.getLumCap();
    }
    const float distance = pass.getLastMaximum() - cap;
    EXPECT_NEAR(distance, (pass.getLastMaximum() - 1.0f) * std::pow(0.99f, 151.0f), 0.02f);

    const Picture out = read(set->mTextures[TextureSet::eColor]);
    save(scaled(image, 8.0f), "tonemap-input-eighth");
    save(out, "tonemap-output");
    for (int y = 0; y < kHeight; y += 17) {
        float previous = -1.0f;
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec4 c = out.at(x, y);
            ASSERT_TRUE(glm::all(glm::greaterThanEqual(c, glm::vec4(0.0f))) &&
                        glm::all(glm::lessThanEqual(c, glm::vec4(1.0f))))
                << x << ", " << y;
            ASSERT_GE(luminance(c), previous - 1e-3f) << "the ramp stays a ramp at " << x << ", " << y;
            previous = luminance(c);
        }
    }
    // A pixel as bright as the cap comes out white-bright, dark ones keep their share.
    const Picture stored = read(texture("DeferredTexture2"));
    int atCap = 0;
    for (int x = 0; x < kWidth; ++x)
        if (std::abs(luminance(stored.at(x, kHeight - 1)) - cap) < std::abs(luminance(stored.at(atCap, kHeight - 1)) - cap))
            atCap = x;
    EXPECT_GT(luminance(out.at(atCap, kHeight - 1)), 0.9f);
    const float dark = luminance(stored.at(2, 60));
    const float mapped = dark * (1.0f + dark / (cap * cap)) / (1.0f + dark);
    EXPECT_NEAR(luminance(out.at(2, 60)), mapped, 2e-3f);
    EXPECT_LT(luminance(out.at(2, 60)), dark);
}

TEST_F(PostEffectGL, TonemapIgnoresAFrameWithoutAFiniteMaximum)
{
    RendererTonemap pass;
    pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
    const float infinity = std::numeric_limits<float>::infinity();
    auto set = sceneSet(paint([&](int x, int y) {
        return x == 40 && y == 40 ? glm::vec4(infinity, 0.0f, 0.0f, 1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    }));
    pass.updateTextures(set);
    CapturedStdout out;
    for (int frame = 0; frame < 2; ++frame) {
        fillLikeScene(*set);
        pass.render(set, 0.016f);
        EXPECT_FALSE(std::isfinite(pass.getLastMaximum()));
        EXPECT_EQ(pass.getLumCap(), 1.0f);
    }
    EXPECT_EQ(out.count("Tonemap: the frame's largest luminance is not a finite number"), 1) << out.text();
    // The next sound frame moves the cap again.
    fillLikeScene(*set);
    upload(texture("DeferredTexture2"), paint([](int, int) { return glm::vec4(2.0f, 2.0f, 2.0f, 1.0f); }));
    pass.render(set, 0.016f);
    EXPECT_NEAR(pass.getLumCap(), 1.01f, 1e-5f);
}

// ---------------------------------------------------------------- bloom

TEST_F(PostEffectGL, BloomMakesABrightSpotGlowAndLeavesDarkAreasDark)
{
    // A bright 6 x 6 spot in the middle, a grey field below the threshold on the
    // left, black elsewhere.
    const Picture image = paint([](int x, int y) {
        if (x >= 77 && x < 83 && y >= 57 && y < 63)
            return glm::vec4(4.0f, 3.0f, 2.0f, 1.0f);
        if (x < 30)
            return glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    });
    struct Case {
        float width;
        bool quarter;
    };
    for (const Case& c : {Case{35.0f, true}, Case{20.0f, false}}) {
        auto set = sceneSet(image);
        const auto slots = set->mTextures;
        RendererBloom pass;
        pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
        pass.setThreshold(0.8f);
        pass.setWidth(c.width);
        EXPECT_EQ(pass.usesQuarterPath(), c.quarter) << c.width;
        pass.updateTextures(set);
        EXPECT_NE(pass.getScratchA(), pass.getScratchB());
        pass.render(set, 0.016f);
        EXPECT_EQ(set->mTextures, slots) << "bloom draws into slot 0 itself";
        GLint viewport[4] = {}, blend = 1;
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND, &blend);
        EXPECT_EQ(blend, GL_FALSE);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], kWidth);
        EXPECT_EQ(viewport[3], kHeight);

        const Picture out = read(set->mTextures[TextureSet::eColor]);
        save(out, "bloom-width" + std::to_string(int(c.width)));
        Picture glow = out; // what the pass added, four times as bright
        for (std::size_t i = 0; i < glow.pixels.size(); ++i)
            glow.pixels[i] = glm::vec4(4.0f * glm::vec3(out.pixels[i] - image.pixels[i]), 1.0f);
        save(glow, "bloom-glow-width" + std::to_string(int(c.width)));
        // The glow reaches some pixels out in every direction, fading with distance.
        for (glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
            const glm::ivec2 near = glm::ivec2(80, 60) + step * 6;
            const glm::ivec2 far = glm::ivec2(80, 60) + step * 14;
            EXPECT_GT(out.at(near.x, near.y).r, 0.03f) << c.width << ": " << step.x << ", " << step.y;
            EXPECT_GT(out.at(near.x, near.y).r, out.at(far.x, far.y).r) << c.width;
            EXPECT_GT(out.at(near.x, near.y).r, out.at(near.x, near.y).b) << "the glow keeps the spot's hue";
        }
        // The spot itself gets brighter still; dark and below-threshold areas stay.
        EXPECT_GT(out.at(80, 60).r, 4.0f);
        EXPECT_TRUE(nearColour(out.at(10, 60), {0.5f, 0.5f, 0.5f, 1.0f}, 1e-3f)) << c.width;
        EXPECT_TRUE(nearColour(out.at(150, 10), {0, 0, 0, 1}, 1e-3f)) << c.width;
        EXPECT_TRUE(nearColour(out.at(140, 110), {0, 0, 0, 1}, 1e-3f)) << c.width;
        EXPECT_LT(out.at(40, 60).r, 0.02f) << c.width << ": the glow fades out";
    }
}

TEST_F(PostEffectGL, BloomNeverUsesTheFrameAsScratchSpace)
{
    // Never wired: the pass takes two free textures before it draws.
    auto set = sceneSet(paint([](int, int) { return glm::vec4(0.1f, 0.1f, 0.1f, 1.0f); }));
    RendererBloom pass;
    pass.setScene(std::make_shared<CameraScene>(kWidth, kHeight));
    pass.setThreshold(0.8f);
    pass.setWidth(35.0f);
    CapturedStdout out;
    pass.render(set, 0.016f);
    EXPECT_EQ(out.count("Bloom::render: the scratch textures are not wired"), 1) << out.text();
    EXPECT_NE(pass.getScratchA(), set->mTextures[TextureSet::eColor]);
    EXPECT_NE(pass.getScratchB(), set->mTextures[TextureSet::eColor]);
    EXPECT_TRUE(nearColour(read(set->mTextures[TextureSet::eColor]).at(80, 60), {0.1f, 0.1f, 0.1f, 1}, 1e-3f));
}

// ---------------------------------------------------------------- the chain

TEST_F(PostEffectGL, TheFourPassesInARenderPathGlowTrailAndFitTheScreen)
{
    // Scene -> motion blur -> bloom -> after image -> tone mapping -> screen, in
    // the game's order. A bright spot on dark blue, standing still.
    const glm::vec4 background(0.1f, 0.1f, 0.3f, 1.0f);
    auto spotAt = [&](int cx) {
        return paint([=](int x, int y) {
            return std::abs(x - cx) < 4 && std::abs(y - 60) < 4 ? glm::vec4(4.0f, 3.0f, 2.0f, 1.0f) : background;
        });
    };
    upload(texture("DeferredTexture4"), paint([](int, int) { return glm::vec4(0.0f); }));
    clearDepth(1.0f);
    auto scene = std::make_shared<CameraScene>(kWidth, kHeight);
    auto log = std::make_shared<std::vector<std::string>>();
    FakePass scenePass("Scene", FakePass::Kind::Scene, log);
    RendererMotionBlur motionBlur;
    RendererBloom bloom;
    RendererAfterImage afterImage;
    RendererTonemap tonemap;
    RendererScreen screen;
    motionBlur.setScene(scene);
    bloom.setScene(scene);
    bloom.setThreshold(0.8f);
    bloom.setWidth(35.0f);
    afterImage.setIntensity(0.0f);
    tonemap.setScene(scene);
    RenderPath path(std::make_shared<TextureSet>());
    path.setFirstRenderer(&scenePass, true);
    upload(texture("DeferredTexture2"), spotAt(40));
    for (Renderer* pass : std::initializer_list<Renderer*>{&motionBlur, &bloom, &afterImage, &tonemap, &screen})
        path.insertRendererBefore(pass, nullptr, true);
    // No pass draws into what it reads, and bloom's scratch is not the frame.
    EXPECT_NE(motionBlur.getTarget(), texture("DeferredTexture2"));
    EXPECT_NE(tonemap.getTarget(), texture("DeferredTexture2"));
    EXPECT_NE(bloom.getScratchA(), motionBlur.getTarget());
    EXPECT_NE(bloom.getScratchB(), motionBlur.getTarget());

    upload(texture("DeferredTexture2"), spotAt(40));
    path.render(0.016f);
    Picture window = readWindow();
    save(window, "chain-spot");
    EXPECT_GT(window.at(40, 60).r, 0.95f);
    EXPECT_GT(window.at(50, 60).r, background.r + 0.02f) << "the spot glows";
    EXPECT_TRUE(nearColour(window.at(150, 10), background, 3.0f / 255.0f)) << "dark areas stay as they were";

    // The spot jumps; with the trail on, it is still seen faintly where it was.
    afterImage.setIntensity(0.5f);
    upload(texture("DeferredTexture2"), spotAt(120));
    path.render(0.016f);
    window = readWindow();
    save(window, "chain-spot-moved");
    EXPECT_GT(window.at(120, 60).r, 0.5f);
    EXPECT_GT(window.at(40, 60).r, background.r + 0.2f) << "the after image of the old place";
    for (const glm::vec4& pixel : window.pixels)
        ASSERT_TRUE(glm::all(glm::lessThanEqual(pixel, glm::vec4(1.0f))));
}

} // namespace
