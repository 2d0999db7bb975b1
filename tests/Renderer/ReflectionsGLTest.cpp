// Pixel tests of the screen-space reflections: a bright wall mirrored in a flat
// reflective floor, the sky where the march finds nothing, the up-sampling that
// reads only the valid part of the reduced image, the switch, and the step
// sizes fixed at construction.
#include "RendererGLFixture.h"

#include "Renderer/RenderRandom.h"
#include "Renderer/RendererReflections.h"
#include "Settings/Settings.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace RendererTest;

namespace {

// Sized to the fixture's window, so each picture built here fills a whole full-screen texture and
// pixel (x, y) maps straight to texel (x, y).
constexpr int kMirrorWidth = RendererGL::kWidth;
constexpr int kMirrorHeight = RendererGL::kHeight;
// The floor is dim grey and the wall white, so a reflected wall lifts the red channel well above
// 0.1. The sky has no red, so a sky reflection leaves red at the floor's value and adds only blue.
const glm::vec4 kFloor(0.1f, 0.1f, 0.1f, 1.0f);
const glm::vec4 kWall(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kSky(0.0f, 0.0f, 0.4f, 1.0f);

// A cube map of one colour, standing in for the sky loader's "Skybox".
struct SkyControl {
    std::shared_ptr<Kit::OpenGL::Texture> create() const
    {
        // Each face is a single texel with nearest filtering, so every direction samples exactly
        // kSky.
        auto sky = std::make_shared<Kit::OpenGL::Texture>(GL_TEXTURE_CUBE_MAP);
        sky->bind();
        const float texel[4] = {kSky.r, kSky.g, kSky.b, kSky.a};
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA16F, 1, 1, 0, GL_RGBA, GL_FLOAT, texel);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return sky;
    }
};

class ReflectionsGL : public RendererGL
{
protected:
    void SetUp() override
    {
        RendererGL::SetUp();
        // These settings must be in place before any RendererReflections is built, because the
        // pass reads its step sizes when it is constructed. Quality 1 gives a scale of 0.75, and
        // with step size 4 that makes a base step of 3 (see the first test).
        Settings<bool>::the()->set("GFX_Reflections", true);
        Settings<int>::the()->set("GFX_ReflectionQuality", 1);
        Settings<int>::the()->set("GFX_ReflectionsStepSize", 4);
        Settings<int>::the()->set("GFX_ReflectionsStepLimit", 50);
        SkyControl sky;
        TextureSet::Registry::the()->get("Skybox", sky);
        mScene = std::make_shared<CameraScene>(kMirrorWidth, kMirrorHeight);
    }

    // The eye ray through the pixel's centre.
    glm::vec3 rayOf(int x, int y) const
    {
        // Unprojects the pixel centre at NDC depth 1 through the inverse projection, then divides
        // by w to get an eye-space point on the far plane. Its normalised position is the ray's
        // direction from the eye at the origin.
        const glm::mat4 inverse = glm::inverse(mScene->getCamera()->getProjectionMatrix());
        const glm::vec4 far = inverse * glm::vec4((x + 0.5f) / kMirrorWidth * 2 - 1, (y + 0.5f) / kMirrorHeight * 2 - 1, 1, 1);
        return glm::normalize(glm::vec3(far) / far.w);
    }

    // Projects an eye-space point, divides by w, and maps NDC -1..1 to 0..width and 0..height,
    // truncating to a pixel index.
    glm::ivec2 pixelOf(glm::vec3 eye) const
    {
        const glm::vec4 c = mScene->getCamera()->getProjectionMatrix() * glm::vec4(eye, 1.0f);
        return {int((c.x / c.w * 0.5f + 0.5f) * kMirrorWidth), int((c.y / c.w * 0.5f + 0.5f) * kMirrorHeight)};
    }

    // The scene pass's images of a floor at y = -1 (reflective) and a bright
    // wall at z = -10 (x from -1.5 to 1.5, y up to 1.5), seen from the origin
    // looking along -z; the sky elsewhere.
    std::shared_ptr<TextureSet> floorAndWall()
    {
        const glm::mat4 projection = mScene->getCamera()->getProjectionMatrix();
        Picture colour{kMirrorWidth, kMirrorHeight, std::vector<glm::vec4>(std::size_t(kMirrorWidth) * kMirrorHeight, glm::vec4(0, 0, 0, 1))};
        Picture normal{kMirrorWidth, kMirrorHeight, std::vector<glm::vec4>(std::size_t(kMirrorWidth) * kMirrorHeight, glm::vec4(0))};
        // In GL_UNSIGNED_INT_24_8 the depth sits in the upper 24 bits and the stencil in the low
        // byte. All ones in the depth bits is the far plane, so each pixel with no hit reads as
        // infinitely far.
        std::vector<std::uint32_t> depth(std::size_t(kMirrorWidth) * kMirrorHeight, 0xffffff00u);
        for (int y = 0; y < kMirrorHeight; ++y)
            for (int x = 0; x < kMirrorWidth; ++x) {
                const glm::vec3 d = rayOf(x, y);
                // 1e30 marks "no hit yet"; the check against 1e29 below skips pixels where neither
                // surface was hit.
                float t = 1e30f;
                glm::vec4 c, n;
                // The ray meets the plane z = -10 at t = -10 / d.z, which is positive for rays
                // looking along -z. The hit counts only inside the wall's rectangle, and the
                // wall's bottom edge rests on the floor at y = -1.
                const float tWall = -10.0f / d.z;
                const glm::vec3 w = d * tWall;
                if (std::abs(w.x) <= 1.5f && w.y >= -1.0f && w.y <= 1.5f)
                    t = tWall, c = kWall, n = glm::vec4(0, 0, 1, 0);
                // The floor is hit only by downward rays, only when it is nearer than the wall (so
                // the wall hides the floor behind it), and only within 60 units. Floor farther
                // away stays empty.
                if (d.y < 0.0f && -1.0f / d.y < t && -1.0f / d.y < 60.0f)
                    t = -1.0f / d.y, c = kFloor, n = glm::vec4(0, 1, 0, 1);
                if (t > 1e29f)
                    continue;
                const glm::vec4 clip = projection * glm::vec4(d * t, 1.0f);
                colour.at(x, y) = c;
                normal.at(x, y) = n;
                // NDC z is mapped to 0..1, scaled to 24 bits, rounded, then shifted past the
                // stencil byte. For example, NDC z = 0 gives 0.5 * 16777215 + 0.5 = 8388608, which
                // is then shifted left by 8.
                depth[std::size_t(y) * kMirrorWidth + std::size_t(x)] =
                    std::uint32_t(double(clip.z / clip.w * 0.5f + 0.5f) * 16777215.0 + 0.5) << 8;
            }
        // sceneSet puts the colours into DeferredTexture2. The normals go to DeferredTexture0, the
        // scene set's normal texture, and the depth goes to the set's DepthBuffer.
        auto set = sceneSet(colour);
        upload(texture("DeferredTexture0"), normal);
        texture("DepthBuffer")->bind();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMirrorWidth, kMirrorHeight, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, depth.data());
        return set;
    }

    std::shared_ptr<CameraScene> mScene;
};

TEST(ReflectionsSteps, QualityScaleAndJitteredStepsFromTheSettings)
{
    // Quality 0 scales by 0.5, quality 1 by 0.75, and any other value, including negative ones, by
    // 1.
    EXPECT_EQ(RendererReflections::qualityScale(0), 0.5f);
    EXPECT_EQ(RendererReflections::qualityScale(1), 0.75f);
    for (int other : {2, 3, -1})
        EXPECT_EQ(RendererReflections::qualityScale(other), 1.0f) << other;
    struct Case {
        int stepSize;
        int quality;
        float base;
    };
    // 4 x 0.75 = 3; 5 x 0.75 = 3.75 truncates to 3; 1 x 0.5 = 0.5 would
    // truncate to a step of 0 that never advances: it is 1.
    for (const Case& c : {Case{4, 1, 3.0f}, Case{5, 1, 3.0f}, Case{1, 0, 1.0f}, Case{0, 2, 1.0f}, Case{8, 2, 8.0f}})
        EXPECT_EQ(RendererReflections::baseStep(c.stepSize, RendererReflections::qualityScale(c.quality)), c.base)
            << c.stepSize << " at quality " << c.quality;
}

TEST_F(ReflectionsGL, StepSizesLieWithinFivePercentOfTheBaseStepAndNeverZero)
{
    for (const auto& [stepSize, quality, base] : {std::tuple{4, 1, 3.0f}, std::tuple{1, 0, 1.0f}}) {
        Settings<int>::the()->set("GFX_ReflectionsStepSize", stepSize);
        Settings<int>::the()->set("GFX_ReflectionQuality", quality);
        // The same seed makes each constructed pass draw the same jitter, so the bounds are
        // checked against a repeatable set. The settings are changed first because a pass fixes
        // its steps when built.
        RenderRandom::seed(11);
        RendererReflections pass;
        ASSERT_EQ(pass.getStepSizes().size(), RendererReflections::kStepSizeCount);
        for (float step : pass.getStepSizes()) {
            // The lower bound stays above zero even for base 1, since 0.951 - 1e-5 > 0.
            EXPECT_GE(step, 0.951f * base - 1e-5f);
            EXPECT_LE(step, 1.05f * base + 1e-5f);
        }
        EXPECT_EQ(pass.getQualityScale(), RendererReflections::qualityScale(quality));
    }
}

TEST_F(ReflectionsGL, MirrorsTheBrightWallInTheFloorAndFallsBackToTheSky)
{
    auto set = floorAndWall();
    // The scene colour is read before rendering so the unreflective pixels can be compared with it
    // afterwards.
    const Picture input = read(texture("DeferredTexture2"));
    RendererReflections pass;
    pass.setScene(mScene);
    set->resetCursor();
    pass.updateTextures(set);
    // A snapshot of the slots after updateTextures; render is expected to change only the colour
    // and normal slots.
    const auto slots = set->mTextures;
    // The normals as uploaded, taken before render, decide which pixels count as reflective below.
    const Picture normals = read(texture("DeferredTexture0"));
    pass.render(set, 0.016f);
    ASSERT_EQ(set->mTextures[TextureSet::eColor], pass.getTarget());
    EXPECT_NE(pass.getTarget(), slots[TextureSet::eColor]);
    EXPECT_EQ(set->mTextures[TextureSet::eNormal], nullptr) << "the normals are used up";
    for (std::size_t slot : {1u, 3u, 4u, 5u})
        EXPECT_EQ(set->mTextures[slot], slots[slot]) << slot;
    // render must leave the viewport at full window size, even though it marches into a reduced
    // image.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kMirrorWidth);
    EXPECT_EQ(viewport[3], kMirrorHeight);

    const Picture out = read(pass.getTarget());
    save(input, "reflections-input");
    save(out, "reflections-output");
    // Below the wall the floor shows its mirror image: bright.
    const glm::ivec2 mirrored = pixelOf({0.0f, -2.2f, -10.0f});
    EXPECT_GT(out.at(mirrored.x, mirrored.y).r, 0.4f) << "the wall's mirror image";
    // Beside it the reflected ray leaves past the wall: the sky, blue.
    const glm::ivec2 beside = pixelOf({4.5f, -2.2f, -10.0f});
    const glm::vec4 sky = out.at(beside.x, beside.y);
    EXPECT_NEAR(sky.r, kFloor.r, 2e-3f);
    EXPECT_NEAR(sky.b, kFloor.b + 0.5f * kSky.b, 0.02f) << "the sky's colour, half strength";
    // What is not reflective passes unchanged: the wall and the sky (but for
    // the up-scaling's blend along the edges of reflective areas).
    int changed = 0, unreflective = 0;
    // True when no pixel in the 5 x 5 block around (x, y), clamped at the borders, has a
    // reflective normal. This keeps the up-scaling blend from reaching the pixels being checked.
    const auto alone = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (normals.at(std::clamp(x + dx, 0, kMirrorWidth - 1), std::clamp(y + dy, 0, kMirrorHeight - 1)).a != 0.0f)
                    return false;
        return true;
    };
    for (int y = 0; y < kMirrorHeight; ++y)
        for (int x = 0; x < kMirrorWidth; ++x)
            if (alone(x, y)) {
                ++unreflective;
                changed += out.at(x, y) != input.at(x, y);
            }
    // At least a third of the image must pass the neighbourhood test, so that the zero-change
    // check covers a real area.
    EXPECT_GT(unreflective, kMirrorWidth * kMirrorHeight / 3);
    EXPECT_EQ(changed, 0);
}

TEST_F(ReflectionsGL, UpSamplingReadsOnlyTheValidLowerLeftPart)
{
    // Nothing reflective: the march writes 0 into its lower-left 120 x 90
    // pixels; the rest of "intermediate" holds red that must never show.
    auto set = sceneSet(paint([](int, int) { return glm::vec4(0, 0, 0, 1); }));
    upload(texture("DeferredTexture0"), paint([](int, int) { return glm::vec4(0); }));
    RendererReflections pass;
    pass.setScene(mScene);
    // The intermediate image is filled red everywhere, including the part the march does not
    // write. The scene is black and nothing is reflective, so any red in the output can only come
    // from reading outside the valid part.
    const auto intermediate = pass.getIntermediate();
    ASSERT_TRUE(intermediate);
    Picture red{intermediate->getWidth(), intermediate->getHeight(), {}};
    red.pixels.assign(std::size_t(red.width) * std::size_t(red.height), glm::vec4(1, 0, 0, 1));
    upload(intermediate, red);
    set->resetCursor();
    pass.updateTextures(set);
    pass.render(set, 0.016f);
    const Picture out = read(pass.getTarget());
    save(read(intermediate), "reflections-intermediate");
    int reddish = 0;
    for (const glm::vec4& p : out.pixels)
        reddish += p.r != 0.0f;
    EXPECT_EQ(reddish, 0);
}

TEST_F(ReflectionsGL, SwitchedOffItDrawsNothingAndLeavesTheSlots)
{
    auto set = floorAndWall();
    RendererReflections pass;
    pass.setScene(mScene);
    set->resetCursor();
    pass.updateTextures(set);
    const auto slots = set->mTextures;
    // Switched off after updateTextures, so this checks that render itself reads the setting on
    // each frame.
    Settings<bool>::the()->set("GFX_Reflections", false);
    pass.render(set, 0.016f);
    EXPECT_EQ(set->mTextures, slots) << "the normals too stay";
    // Settings are process-wide singletons, so the switch is put back for the tests that follow.
    Settings<bool>::the()->set("GFX_Reflections", true);
}

} // namespace
