// Pixel tests of the screen, FXAA, sepia and hue-turn passes on the game's own
// shaders and quad, their handling of the texture set, their behaviour on a
// mis-wired chain, and a short chain of real passes run through a render path.
#include "FakePass.h"
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Renderer/RenderPath.h"
#include "Renderer/RenderRandom.h"
#include "Renderer/RendererDepthOfField.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdlib>

using namespace RendererTest;
using TestSupport::CapturedStdout;

namespace {

// Eight patches of known colours, 40 x 60 pixels each (values exact in half floats).
const glm::vec4 kPatches[8] = {{1, 0, 0, 1},     {0, 1, 0, 1},        {0, 0, 1, 1},      {1, 1, 1, 1},
                               {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, {1, 0.5f, 0, 1}, {0.25f, 0.75f, 0.5f, 1}};

glm::vec4 patchAt(int x, int y)
{
    return kPatches[(y / 60) * 4 + x / 40];
}

// The centre of patch i.
glm::ivec2 patchCentre(int i)
{
    return {(i % 4) * 40 + 20, (i / 4) * 60 + 30};
}

// What the sepia shader intends: the brightness in a warm brown tone.
glm::vec4 sepia(glm::vec4 c)
{
    const float luma = glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
    return glm::vec4(luma * glm::vec3(1.12f, 0.92f, 0.66f), c.a);
}

// What the hue-turn shader intends: a turn of the colour about the grey axis.
glm::vec4 hueTurn(glm::vec4 c, float degrees)
{
    const glm::vec3 k(0.57735027f);
    const glm::vec3 v(c);
    const float a = glm::radians(degrees);
    return glm::vec4(v * std::cos(a) + glm::cross(k, v) * std::sin(a) + k * glm::dot(k, v) * (1 - std::cos(a)), c.a);
}

bool near(glm::vec4 a, glm::vec4 b, float tolerance)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(tolerance)));
}

using PassGL = RendererGL;

TEST_F(PassGL, ScreenCopiesTheImageToTheWindowUnchanged)
{
    const Picture image = paint([](int x, int y) {
        return glm::vec4(float(x) / 255.0f, float(y * 2) / 255.0f, float((x + y) % 256) / 255.0f, 1.0f);
    });
    auto set = sceneSet(image);
    const auto slots = set->mTextures;
    RendererScreen screen;
    for (int round = 0; round < 2; ++round) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        screen.render(set, 0.016f);
        const Picture window = readWindow();
        if (round == 0) {
            save(image, "screen-input");
            save(window, "screen-window");
        }
        int wrong = 0;
        for (std::size_t i = 0; i < window.pixels.size(); ++i)
            wrong += !near(window.pixels[i], image.pixels[i], 0.6f / 255.0f);
        EXPECT_EQ(wrong, 0) << "round " << round;
        EXPECT_EQ(set->mTextures, slots) << "the screen pass leaves the set as it was";
    }
    // Its wiring does nothing.
    screen.updateTextures(set);
    EXPECT_EQ(set->mTextures, slots);

    // An empty slot 0 draws nothing and says so once.
    auto empty = std::make_shared<TextureSet>();
    CapturedStdout out;
    screen.render(empty, 0.016f);
    screen.render(empty, 0.016f);
    EXPECT_EQ(out.count("Screen::render: no colour image in the texture set"), 1) << out.text();
    EXPECT_TRUE(near(readWindow().at(5, 5), image.at(5, 5), 0.6f / 255.0f)) << "the window keeps its picture";
}

TEST_F(PassGL, FxaaSoftensAHardEdgeAndLeavesFlatAreasUnchanged)
{
    // A white wedge with a shallow slanted edge on black, beside a flat green field.
    const Picture image = paint([](int x, int y) {
        if (x < 24)
            return glm::vec4(0.3f, 0.6f, 0.2f, 1.0f);
        return float(y) < 0.35f * float(x) + 20.0f ? glm::vec4(1.0f) : glm::vec4(0, 0, 0, 1);
    });
    auto set = sceneSet(image);
    const auto slots = set->mTextures;
    RendererFXAA fxaa;
    EXPECT_EQ(fxaa.getTarget(), texture("DeferredTexture3")) << "the target before the first wiring";
    fxaa.render(set, 0.016f);
    EXPECT_EQ(set->mTextures[TextureSet::eColor], texture("DeferredTexture3"));
    for (std::size_t slot = 1; slot < TextureSet::eSlotCount; ++slot)
        EXPECT_EQ(set->mTextures[slot], slots[slot]);

    const Picture stored = read(slots[TextureSet::eColor]); // the input as half floats
    const Picture smoothed = read(texture("DeferredTexture3"));
    save(image, "fxaa-input");
    save(smoothed, "fxaa-output");
    int flatChanged = 0, softened = 0, edgeColumns = 0;
    for (int x = 1; x < kWidth - 1; ++x) {
        bool columnSoftened = false;
        for (int y = 1; y < kHeight - 1; ++y) {
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    flat = flat && image.at(x + dx, y + dy) == image.at(x, y);
            const glm::vec4 out = smoothed.at(x, y);
            if (flat) {
                flatChanged += out != stored.at(x, y);
            } else if (x > 26 && out.r > 0.1f && out.r < 0.9f) {
                ++softened;
                columnSoftened = true;
            }
        }
        edgeColumns += x > 26 && columnSoftened;
    }
    EXPECT_EQ(flatChanged, 0) << "pixels of flat areas must pass unchanged";
    // Along the staircase almost every column gets an in-between pixel.
    EXPECT_GT(edgeColumns, (kWidth - 28) * 3 / 4);
    EXPECT_GT(softened, kWidth - 28);
}

TEST_F(PassGL, SepiaTurnsKnownColoursIntoTheirBrownTone)
{
    auto set = sceneSet(paint(patchAt));
    RendererSepia pass;
    EXPECT_EQ(pass.getTarget(), texture("DeferredTexture0"));
    pass.render(set, 0.016f);
    EXPECT_EQ(set->mTextures[TextureSet::eColor], texture("DeferredTexture0"));
    const Picture out = read(texture("DeferredTexture0"));
    save(paint(patchAt), "patches-input");
    save(out, "sepia-output");
    for (int i = 0; i < 8; ++i) {
        const glm::ivec2 c = patchCentre(i);
        EXPECT_TRUE(nearColour(out.at(c.x, c.y), sepia(kPatches[i]), 4e-3f)) << "patch " << i;
    }
}

TEST_F(PassGL, HueTurnRotatesColoursAboutTheGreyAxis)
{
    auto set = sceneSet(paint(patchAt));
    RendererHueTurn pass;
    // The first frame after construction turns by 0.
    pass.render(set, 0.016f);
    Picture out = read(texture("DeferredTexture0"));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(nearColour(out.at(patchCentre(i).x, patchCentre(i).y), kPatches[i], 2e-3f)) << "patch " << i;

    for (float angle : {120.0f, 240.0f, 45.0f}) {
        fillLikeScene(*set);
        pass.setAngle(angle);
        pass.render(set, 0.016f);
        out = read(texture("DeferredTexture0"));
        save(out, "hueturn-" + std::to_string(int(angle)));
        for (int i = 0; i < 8; ++i) {
            const glm::ivec2 c = patchCentre(i);
            EXPECT_TRUE(nearColour(out.at(c.x, c.y), hueTurn(kPatches[i], angle), 4e-3f))
                << "patch " << i << " at " << angle;
        }
    }
    // The cyclic turns of the primaries, and grey stays grey.
    EXPECT_TRUE(nearColour(hueTurn({1, 0, 0, 1}, 120.0f), {0, 1, 0, 1}, 1e-5f));
    EXPECT_TRUE(nearColour(hueTurn({0.5f, 0.5f, 0.5f, 1}, 45.0f), {0.5f, 0.5f, 0.5f, 1}, 1e-5f));
}

TEST_F(PassGL, HueTurnAngleStepsByRandomAmountsAndWraps)
{
    auto set = sceneSet(paint(patchAt));
    RendererHueTurn pass;
    RenderRandom::seed(7);
    const int first = RenderRandom::next();
    const int second = RenderRandom::next();
    const float fraction = float(first) * 0x1p-31f;
    // 350 degrees and a step of 15 give 5.
    RenderRandom::seed(7);
    pass.setAngle(350.0f);
    pass.render(set, 15.0f / (600.0f * fraction));
    EXPECT_NEAR(pass.getAngle(), 5.0f, 1e-3f);
    // A frame time of 0 keeps the angle but still draws one random number.
    fillLikeScene(*set);
    RenderRandom::seed(7);
    pass.setAngle(100.0f);
    pass.render(set, 0.0f);
    EXPECT_EQ(pass.getAngle(), 100.0f);
    EXPECT_EQ(RenderRandom::next(), second);
}

TEST_F(PassGL, AMisWiredChainNeverDrawsIntoWhatItReads)
{
    auto set = sceneSet(paint(patchAt));
    RendererFXAA fxaa;
    {
        // Every target in use: the pass keeps its target instead of losing it.
        auto full = std::make_shared<TextureSet>();
        const std::size_t slots[] = {0, 1, 3, 4, 5};
        for (int i = 0; i < 5; ++i)
            full->mTextures[slots[i]] = texture("DeferredTexture" + std::to_string(i));
        CapturedStdout out;
        fxaa.updateTextures(full);
        EXPECT_EQ(fxaa.getTarget(), texture("DeferredTexture3"));
        EXPECT_EQ(out.count("Error no Texture Available"), 1);
        EXPECT_EQ(out.count("FXAA::updateTextures: no free target, the pass keeps its previous one"), 1)
            << out.text();
    }
    {
        // A target that is the image to read (a chain never wired): a free one is taken.
        set->mTextures[TextureSet::eColor] = texture("DeferredTexture3");
        upload(texture("DeferredTexture3"), paint(patchAt));
        CapturedStdout out;
        fxaa.render(set, 0.016f);
        EXPECT_NE(fxaa.getTarget(), texture("DeferredTexture3"));
        EXPECT_EQ(set->mTextures[TextureSet::eColor], fxaa.getTarget());
        EXPECT_TRUE(nearColour(read(fxaa.getTarget()).at(20, 30), kPatches[0], 1e-3f));
        EXPECT_EQ(out.count("the target is the image to read"), 1) << out.text();
    }
    {
        // Nothing in slot 0: nothing drawn, the set unchanged, one warning.
        auto empty = std::make_shared<TextureSet>();
        CapturedStdout out;
        fxaa.render(empty, 0.016f);
        fxaa.render(empty, 0.016f);
        EXPECT_EQ(empty->mTextures[TextureSet::eColor], nullptr);
        EXPECT_EQ(out.count("no colour image in the texture set"), 1) << out.text();
    }
}

TEST_F(PassGL, DepthOfFieldTouchesNothing)
{
    auto set = sceneSet(paint(patchAt));
    const auto slots = set->mTextures;
    set->mCursor = TextureSet::Registry::the()->end();
    RendererDepthOfField pass;
    GLint framebuffer = -1, program = -1, viewport[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pass.createRenderObjects();
    pass.setScene(nullptr);
    pass.updateTextures(set);
    pass.render(set, 0.1f);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(set->mTextures, slots);
    EXPECT_TRUE(set->mCursor == TextureSet::Registry::the()->end());
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(viewport[2], kWidth);
}

TEST_F(PassGL, AChainOfRealPassesThroughARenderPath)
{
    // Scene -> hue turn -> sepia -> FXAA -> screen, wired like the game's chain.
    upload(texture("DeferredTexture2"), paint(patchAt));
    auto log = std::make_shared<std::vector<std::string>>();
    FakePass scene("Scene", FakePass::Kind::Scene, log);
    RendererHueTurn hue;
    RendererSepia sepiaPass;
    RendererFXAA fxaa;
    RendererScreen screen;
    RenderPath path(std::make_shared<TextureSet>());
    path.setFirstRenderer(&scene, true);
    for (Renderer* pass : std::initializer_list<Renderer*>{&hue, &sepiaPass, &fxaa, &screen})
        path.insertRendererBefore(pass, nullptr, true);
    // Every pass writes a texture it does not read; FXAA may take the scene's
    // colour texture, which the scene draws anew at the start of every frame.
    EXPECT_EQ(nameOf(hue.getTarget()), "DeferredTexture0");
    EXPECT_EQ(nameOf(sepiaPass.getTarget()), "DeferredTexture1");
    EXPECT_EQ(nameOf(fxaa.getTarget()), "DeferredTexture2");

    upload(texture("DeferredTexture2"), paint(patchAt)); // the scene's frame
    hue.setAngle(120.0f);
    path.render(0.016f);
    const Picture window = readWindow();
    save(window, "chain-window");
    for (int i = 0; i < 8; ++i) {
        const glm::ivec2 c = patchCentre(i);
        const glm::vec4 expected = glm::clamp(sepia(hueTurn(kPatches[i], 120.0f)), 0.0f, 1.0f);
        EXPECT_TRUE(nearColour(window.at(c.x, c.y), expected, 1.5f / 255.0f)) << "patch " << i;
    }
}

} // namespace
