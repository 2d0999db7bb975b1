// The game-scene renderer under Xvfb with the game's data: a fixed test scene
// (a straight and a curved track of six lanes, the ship, blockers and speed
// marks with their decals) drawn into the G-buffer, read back and saved among
// the test artifacts; the G-buffer's normal, depth and velocity targets; the
// track uploader; the world objects with their levels of detail and fades;
// the ship's engine flares; the shield, the wormhole entry and the combo
// display; and the renderer without its data files.
#include "CapturedStdout.h"
#include "GLTestEnvironment.h"

#include "Combo/ComboManager.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Kit/Utils/Log.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/ParticleSystem.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGameCombo.h"
#include "Renderer/RendererGameLightning.h"
#include "Renderer/RendererGameParticles.h"
#include "Renderer/RendererGameShield.h"
#include "Renderer/TextureSet.h"
#include "Renderer/TrackUploader.h"
#include "Scene/GeneratorConfiguration.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/SceneGameHooks.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Lightning.h"
#include "World/Track.h"

#include <QImage>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Kit::OpenGL::Texture;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> pixels; // rows bottom-up

    const glm::vec4& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

std::shared_ptr<Texture> pooled(const char* name)
{
    return Kit::Resource::NameManager<Texture>::the()->query(name);
}

Picture readColor(const std::shared_ptr<Texture>& texture)
{
    Picture picture{texture->getWidth(), texture->getHeight(), {}};
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    texture->bind();
    glGetTexImage(texture->getTarget(), 0, GL_RGBA, GL_FLOAT, picture.pixels.data());
    return picture;
}

std::vector<float> readDepth()
{
    auto depth = pooled("DepthBuffer");
    std::vector<float> values(std::size_t(depth->getWidth()) * std::size_t(depth->getHeight()));
    depth->bind();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
    return values;
}

void save(const Picture& picture, const std::string& name)
{
    fs::create_directories(TORUNA_ARTIFACTS_DIR);
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const glm::vec4 c = glm::clamp(picture.at(x, y), 0.0f, 1.0f);
            image.setPixel(x, picture.height - 1 - y,
                           qRgba(int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f), 255));
        }
    image.save(QString::fromStdString(std::string(TORUNA_ARTIFACTS_DIR) + "/" + name + ".png"));
}

// A straight track of 300 units, then a track that curves up and to the left,
// both of six lanes in colour order; blockers and speed marks on the straight
// one (their decals lie on the lanes), items on the curve.
void layTestCourse(Chunk& chunk, GeneratorConfiguration& configuration)
{
    chunk.expandBounds(0.0f, -400.0f, -400.0f, 1000.0f, 400.0f, 400.0f);
    const std::vector<unsigned int> colors = {0, 1, 2, 3, 4, 5};
    Track* straight = chunk.createTrack({0, 0, 0, 0, 1, 0, 150, 0, 0, 0, 1, 0, 300, 0, 0, 0, 1, 0},
                                        configuration.mLanesPerTrack, colors, false);
    Track* curve = chunk.createTrack({300, 0, 0, 0, 1, 0, 420, 0, -10, 0, 1, 0, 560, 30, -90, 0, 1, 0, 760, 80, -220,
                                      0, 1, 0, 1000, 100, -300, 0, 1, 0},
                                     configuration.mLanesPerTrack, colors, false);
    for (Track* track : {straight, curve})
        track->setLevel(static_cast<int>(configuration.mLevel));
    if (Track* previous = chunk.getLinkedTrack())
        previous->setSuccessor(straight, 0, 0);
    straight->setSuccessor(curve, 0, 0);
    chunk.setLastTrack(curve);

    straight->addEntity(250, 1, 0.0f, 20); // blocker: its warning decal leads up to it
    straight->addEntity(262, 4, 0.0f, 20);
    straight->addEntity(222, 3, 0.0f, 15); // speed up
    straight->addEntity(232, 2, 0.0f, 12); // speed down
    curve->addEntity(40, 0, 0.0f, 1);
    curve->addEntity(80, 5, 0.0f, 14);
}

class RendererGameGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        registerSettingsTable();
        sPrevious = fs::current_path();
        sFolder = TestSupport::copyGameData("renderer-game-data");
        fs::current_path(sFolder);

        Settings<unsigned int>::the()->set("GFX_ScreenWidth", kWidth);
        Settings<unsigned int>::the()->set("GFX_ScreenHeight", kHeight);
        sPool = std::make_unique<FullscreenTexturePool>();
        sPool->create();
    }

    static void TearDownTestSuite()
    {
        sPool.reset();
        fs::current_path(sPrevious);
    }

    void SetUp() override
    {
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // The test scene, with the ship on the middle of the straight track.
    static std::shared_ptr<SceneGame> makeScene()
    {
        auto scene = SceneGame::create(4242);
        scene->setChunkFiller(layTestCourse);
        scene->init();
        Chunk* chunk = scene->mChunks.back();
        Track* straight = chunk->getTracks().front();
        Player& player = *scene->mPlayer;
        player.mLane = straight->getLanes().at(2);
        player.mDelta = 0.68f;
        player.mShake = 0.0f;
        player.updatePosition();
        const float bars[6] = {0.9f, 0.6f, 0.35f, 1.0f, 0.02f, 0.75f};
        for (unsigned int i = 0; i < 6; ++i)
            player.setBar(i, bars[i]);
        scene->mTime = 0.6f; // the blinking bar shows its low value
        return scene;
    }

    static std::unique_ptr<RendererGame> makeRenderer(const std::shared_ptr<SceneGame>& scene)
    {
        auto renderer = std::make_unique<RendererGame>();
        renderer->setScene(scene);
        renderer->setAperture(0.2f);
        renderer->setFocalLength(100.0f);
        renderer->setFocus(3.0f);
        return renderer;
    }

    // Renders until the chase camera has come to rest behind the still ship.
    static void settle(RendererGame& renderer, const std::shared_ptr<TextureSet>& set)
    {
        glm::mat4 view(0.0f);
        for (int frame = 0; frame < 8 && view != renderer.mPreviousViewMatrix; ++frame) {
            view = renderer.mPreviousViewMatrix;
            renderer.render(set, 0.0f);
        }
        ASSERT_EQ(view, renderer.mPreviousViewMatrix) << "the camera has come to rest";
    }

    static fs::path sPrevious;
    static fs::path sFolder;
    static std::unique_ptr<FullscreenTexturePool> sPool;
};

fs::path RendererGameGL::sPrevious;
fs::path RendererGameGL::sFolder;
std::unique_ptr<FullscreenTexturePool> RendererGameGL::sPool;

// How far a colour is from a lane colour, by hue: both normalised to their
// brightest channel.
float hueDistance(glm::vec3 a, glm::vec3 b)
{
    const float ma = std::max({a.r, a.g, a.b});
    const float mb = std::max({b.r, b.g, b.b});
    if (ma < 0.15f || mb <= 0.0f)
        return 10.0f;
    return glm::length(a / ma - b / mb);
}

// Where a camera-space point lands in the picture (pixels, rows bottom-up).
glm::vec2 toPixel(const glm::mat4& projection, const glm::vec3& eye)
{
    const glm::vec4 clip = projection * glm::vec4(eye, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
}

// The largest change of any channel between two pictures.
float largestChange(const Picture& a, const Picture& b)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(a.pixels[i][c] - b.pixels[i][c]));
    return largest;
}

// Forgets every shader, texture, model and buffer the kit has loaded, so that
// the next use reads the files of the current folder.
void clearKitCaches()
{
    Kit::Resource::MultiFileManager<Kit::OpenGL::ShaderProgram>::the()->clear();
    Kit::Resource::FileManager<Texture>::the()->clear();
    Kit::Resource::FileManager<Kit::OpenGL::VertexArrayObject>::the()->clear();
    Kit::Resource::FileManager<Kit::OpenGL::ArrayBuffer>::the()->clear();
}

} // namespace

TEST_F(RendererGameGL, TheTestSceneDrawsSkyLanesShipAndContainersWithoutAnOpenGLError)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "construction";

    auto set = std::make_shared<TextureSet>();
    renderer->render(set, 0.016f);
    renderer->render(set, 0.016f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a frame";
    // The lane draws mask the targets they leave alone; the next pass (and
    // the next frame's background) must find every target writable again.
    for (GLuint target = 0; target < 4; ++target) {
        GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleani_v(GL_COLOR_WRITEMASK, target, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]) << "draw buffer " << target;
    }

    EXPECT_EQ(set->mTextures[TextureSet::eColor], pooled("DeferredTexture2"));
    EXPECT_EQ(set->mTextures[TextureSet::eDepth], pooled("DepthBuffer"));
    EXPECT_EQ(set->mTextures[TextureSet::eNormal], pooled("DeferredTexture0"));
    EXPECT_EQ(set->mTextures[TextureSet::eVelocity], pooled("DeferredTexture4"));
    EXPECT_FALSE(set->mTextures[TextureSet::eSpare]);

    const Picture color = readColor(pooled("DeferredTexture2"));
    save(color, "test-scene");
    save(readColor(pooled("LaneColor")), "test-scene-lane-layer");

    // Every one of the six lane colours shows on screen.
    const std::vector<glm::vec4>& laneColors = scene->getLaneColors();
    ASSERT_EQ(laneColors.size(), 6u);
    for (std::size_t k = 0; k < laneColors.size(); ++k) {
        int hits = 0;
        for (const glm::vec4& pixel : color.pixels)
            if (hueDistance(glm::vec3(pixel), glm::vec3(laneColors[k])) < 0.25f)
                ++hits;
        EXPECT_GT(hits, 40) << "lane colour " << k;
    }

    // The top of the picture is background: not black, not blown out.
    const glm::vec4 sky = color.at(kWidth / 2, kHeight - 4);
    EXPECT_GT(sky.r + sky.g + sky.b, 0.02f);
    EXPECT_LT(std::max({sky.r, sky.g, sky.b}), 1.5f);

    // The ship sits below the centre: the depth there is nearer than the lanes'.
    const std::vector<float> depth = readDepth();
    const float shipDepth = depth[std::size_t(kHeight / 4) * kWidth + kWidth / 2];
    EXPECT_LT(shipDepth, 0.999f);
    EXPECT_FLOAT_EQ(depth[std::size_t(kHeight - 2) * kWidth + kWidth / 2], 1.0f) << "the sky has no depth";
}

TEST_F(RendererGameGL, TheGBufferHoldsNormalsDepthAndNoMotionForAStillCamera)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    // The chase camera settles on its place behind the still ship within a
    // few frames; then the frame is drawn again from the same place.
    glm::mat4 view(0.0f);
    for (int frame = 0; frame < 8 && view != renderer->mPreviousViewMatrix; ++frame) {
        view = renderer->mPreviousViewMatrix;
        renderer->render(set, 0.016f);
    }
    ASSERT_EQ(view, renderer->mPreviousViewMatrix) << "the camera has come to rest";
    renderer->render(set, 0.0f);

    const Picture normals = readColor(pooled("DeferredTexture0"));
    const Picture velocity = readColor(pooled("DeferredTexture4"));
    const std::vector<float> depth = readDepth();
    save(Picture{normals.width, normals.height,
                 [&] {
                     std::vector<glm::vec4> shown;
                     for (const glm::vec4& n : normals.pixels)
                         shown.push_back(glm::vec4(glm::vec3(n) * 0.5f + 0.5f, 1.0f));
                     return shown;
                 }()},
         "test-scene-normals");

    int covered = 0;
    int facingUp = 0;
    float largestMotion = 0.0f;
    glm::ivec2 fastest(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
            const glm::vec3 n(normals.pixels[i]);
            if (glm::length(glm::vec2(velocity.pixels[i])) > largestMotion) {
                largestMotion = glm::length(glm::vec2(velocity.pixels[i]));
                fastest = glm::ivec2(x, y);
            }
            if (depth[i] >= 1.0f) {
                // The colour containers, bottom right, are drawn without depth.
                if (x > kWidth * 3 / 4 && y < kHeight / 2)
                    continue;
                EXPECT_LT(glm::length(n), 1e-3f) << "background at " << x << ", " << y << " has no normal";
                continue;
            }
            ++covered;
            EXPECT_NEAR(glm::length(n), 1.0f, 0.02f) << "at " << x << ", " << y;
            if (n.y > 0.5f)
                ++facingUp;
        }
    EXPECT_GT(covered, kWidth * kHeight / 10) << "lanes and ship cover part of the view";
    EXPECT_GT(facingUp, covered / 2) << "the lanes below the camera face up in eye space";
    EXPECT_LT(largestMotion, 1e-3f) << "nothing moves between two frames of a still camera; fastest at "
                                    << fastest.x << ", " << fastest.y;
}

// The container of an empty bar shows its cap and nothing under it: neither a
// flat body nor a fill (a dark disc at the container's foot, whose normals
// under a singular normal matrix would be no numbers and turn black in the
// lighting); as the bars fill again the columns grow back from nothing.
TEST_F(RendererGameGL, AnEmptyBarShowsItsCapAloneAndTheColumnGrowsBackWithTheBar)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    Player& player = *scene->mPlayer;
    const auto fillAll = [&](float bar) {
        for (unsigned int i = 0; i < player.getBarCount(); ++i)
            player.setBar(i, bar);
    };
    const auto finite = [](const Picture& picture) {
        for (const glm::vec4& v : picture.pixels)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w))
                return false;
        return true;
    };
    // The pixels that differ between two pictures (or hold no number in either).
    const auto changedPixels = [](const Picture& a, const Picture& b) {
        int changed = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            changed += glm::all(glm::equal(a.pixels[i], b.pixels[i])) ? 0 : 1;
        return changed;
    };
    fillAll(0.0f);
    settle(*renderer, set);

    // A frame with the containers' columns or caps left out: its colours and
    // normals.
    TestSupport::CapturedStdout log;
    const std::shared_ptr<Kit::OpenGL::VertexArrayObject> column = renderer->mColorContainerVao;
    const std::shared_ptr<Kit::OpenGL::VertexArrayObject> cap = renderer->mColorContainerCapVao;
    struct Frame {
        Picture colours, normals;
    };
    const auto frameWith = [&](bool withColumns, bool withCaps) {
        renderer->mColorContainerVao = withColumns ? column : nullptr;
        renderer->mColorContainerCapVao = withCaps ? cap : nullptr;
        renderer->render(set, 0.0f);
        renderer->mColorContainerVao = column;
        renderer->mColorContainerCapVao = cap;
        return Frame{readColor(pooled("DeferredTexture2")), readColor(pooled("DeferredTexture0"))};
    };

    // What the columns of empty bars draw, seen without the caps (which could
    // hide it): nothing at all.
    const Frame neither = frameWith(false, false);
    const Frame columnsAlone = frameWith(true, false);
    EXPECT_EQ(changedPixels(columnsAlone.colours, neither.colours), 0) << "pixels an empty bar's column draws";
    EXPECT_EQ(changedPixels(columnsAlone.normals, neither.normals), 0) << "normals an empty bar's column draws";
    ASSERT_TRUE(finite(columnsAlone.colours));
    ASSERT_TRUE(finite(columnsAlone.normals));

    // The whole frame: the caps show, and only they.
    const Frame caps = frameWith(false, true);
    const Frame empty = frameWith(true, true);
    save(empty.colours, "containers-empty");
    ASSERT_TRUE(finite(empty.colours));
    ASSERT_TRUE(finite(empty.normals));
    EXPECT_GT(changedPixels(caps.colours, neither.colours), 6 * 20) << "the six caps show";
    EXPECT_EQ(largestChange(empty.colours, caps.colours), 0.0f) << "an empty bar draws only its cap";
    EXPECT_EQ(largestChange(empty.normals, caps.normals), 0.0f);

    // Refilled, the columns rise from their feet: the fuller the bars the more
    // of the picture they cover (measured against the caps alone at the same
    // bars, as the lanes brighten with them), and a trace of a bar is a thin
    // layer at the foot.
    std::vector<int> changes;
    for (const float bar : {1e-6f, 0.02f, 0.1f, 0.3f, 0.6f, 1.0f}) {
        fillAll(bar);
        const Picture capsAlone = frameWith(false, true).colours;
        const Frame full = frameWith(true, true);
        const Picture& filled = full.colours;
        ASSERT_TRUE(finite(filled)) << bar;
        ASSERT_TRUE(finite(full.normals)) << bar;
        if (bar == 0.3f)
            save(filled, "containers-refilling");
        int changed = 0;
        for (std::size_t i = 0; i < filled.pixels.size(); ++i)
            changed += glm::length(filled.pixels[i] - capsAlone.pixels[i]) > 0.05f ? 1 : 0;
        if (!changes.empty()) {
            EXPECT_GT(changed, changes.back()) << "bars at " << bar;
        }
        changes.push_back(changed);
        if (bar == 1.0f)
            save(filled, "containers-full");
    }
    EXPECT_LT(changes.front() * 5, changes.back()) << "a trace of a bar is a thin layer at the foot";
}

// A point that lay in the previous frame's eye plane had no place on that
// frame's screen: its motion is none, not a division by (next to) zero. Here
// the previous eye stood on the flat straight track, looking up, so that the
// lanes lay in its eye plane.
TEST_F(RendererGameGL, WhatLayInThePreviousEyePlaneHasNoMotionRatherThanNoNumber)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const glm::mat4 middle = scene->mChunks.back()->getTracks().front()->sampleAt(0.5f);
    const glm::vec3 eye(middle[3]);
    renderer->mPreviousViewMatrix = glm::lookAt(eye, eye + glm::vec3(middle[1]), glm::vec3(middle[2]));
    renderer->render(set, 0.0f);
    const Picture velocity = readColor(pooled("DeferredTexture4"));
    const Picture lanes = readColor(pooled("LaneColor"));
    int onLanes = 0;
    for (std::size_t i = 0; i < velocity.pixels.size(); ++i) {
        const glm::vec4& v = velocity.pixels[i];
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w))
            << "at " << i % kWidth << ", " << i / kWidth;
        EXPECT_LE(std::max(std::abs(v.x), std::abs(v.y)), 8.0f) << "at " << i % kWidth << ", " << i / kWidth;
        onLanes += lanes.pixels[i].a > 0.5f ? 1 : 0;
    }
    EXPECT_GT(onLanes, kWidth * kHeight / 10) << "the lanes cover part of the view";
}

TEST_F(RendererGameGL, WithoutASceneTheFrameOnlyAdvancesTheClock)
{
    auto renderer = std::make_unique<RendererGame>();
    auto set = std::make_shared<TextureSet>();
    const float before = renderer->mUniformTime->getValue();
    renderer->render(set, 0.25f);
    EXPECT_FLOAT_EQ(renderer->mUniformTime->getValue(), before + 0.25f);
    for (const auto& slot : set->mTextures)
        EXPECT_FALSE(slot);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RendererGameGL, TheProgramsAreWiredToTheGBufferAndShareTheirValues)
{
    auto renderer = std::make_unique<RendererGame>();
    for (const auto* program : {&renderer->mShipProgram, &renderer->mEntityProgram, &renderer->mColoredProgram,
                                &renderer->mLaneProgram}) {
        ASSERT_TRUE(*program && (*program)->getShaderProgram());
        const auto& linked = *(*program)->getShaderProgram();
        EXPECT_EQ(linked.getFragmentDataLocation("fFragDataEyeNormal"), 0) << linked.getName();
        EXPECT_EQ(linked.getFragmentDataLocation("fFragDataColor"), 1) << linked.getName();
        EXPECT_EQ(linked.getFragmentDataLocation("fFragDataVelocity"), 2) << linked.getName();
    }
    EXPECT_EQ(renderer->mLaneProgram->getShaderProgram()->getAttributeLocation("aPosition"), 0);
    EXPECT_EQ(renderer->mLaneRestoreDepthProgram->getShaderProgram()->getFragmentDataLocation("fFragDataEyeNormal"), 0);
    EXPECT_EQ(renderer->mColoredProgram->getShaderProgram()->getAttributeLocation("aNormal"),
              renderer->mEntityProgram->getShaderProgram()->getAttributeLocation("aNormal"));
    // After construction the shared texture is "white.png".
    ASSERT_TRUE(renderer->mUniformSamplerTexture->getValue());
    EXPECT_EQ(renderer->mUniformSamplerTexture->getValue(),
              Kit::Resource::FileManager<Texture>::the()->get(Kit::OpenGL::TextureControlFile("white.png")));
    // Only the clear framebuffer writes "DeferredTexture1"; none writes "DeferredTexture3".
    EXPECT_EQ(renderer->mClearFrameBuffer->getColorTexture("fFragDataBlack1"), pooled("DeferredTexture1"));
    for (const auto* fbo : {&renderer->mGBufferFrameBuffer, &renderer->mLaneFrameBuffer,
                            &renderer->mLaneColorFrameBuffer, &renderer->mLaneDepthFrameBuffer,
                            &renderer->mClearFrameBuffer, &renderer->mGridFrameBuffer})
        for (const auto& attachment : (*fbo)->getColorAttachments())
            EXPECT_NE(attachment.texture, pooled("DeferredTexture3"));
    EXPECT_EQ(renderer->mLaneFrameBuffer->getColorTexture("fFragDataColor"), pooled("LaneColor"));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RendererGameGL, EachTrackIsUploadedOnceAndForgottenWhenItGoes)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto uploader = TrackUploader::the();
    uploader->clear();
    auto set = std::make_shared<TextureSet>();
    renderer->render(set, 0.016f);

    Track* straight = scene->mChunks.back()->getTracks().front();
    const TrackUploader::UploadedTrack* entry = uploader->find(straight);
    ASSERT_TRUE(entry) << "drawing its lanes uploaded the track";
    const std::shared_ptr<Texture> first = entry->mTexture;
    ASSERT_TRUE(first);
    const unsigned int n = straight->getPolylineResolution();
    EXPECT_EQ(first->getWidth(), 3);
    EXPECT_EQ(first->getHeight(), GLsizei(n));
    EXPECT_EQ(GLenum(first->getInternalFormat()), GLenum(GL_RGBA32F));

    // Texel (0, i) is the position with w 1, (1, i) up and (2, i) side with w 0.
    std::vector<float> texels(std::size_t(n) * 12u);
    first->bind();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    for (unsigned int i = 0; i < n; i += std::max(1u, n / 7)) {
        const glm::mat4 frame = straight->getSample(int(i));
        const float* row = &texels[std::size_t(i) * 12u];
        EXPECT_NEAR(row[0], frame[3].x, 1e-3f);
        EXPECT_NEAR(row[1], frame[3].y, 1e-3f);
        EXPECT_NEAR(row[2], frame[3].z, 1e-3f);
        EXPECT_FLOAT_EQ(row[3], 1.0f);
        EXPECT_NEAR(row[4], frame[1].x, 1e-4f);
        EXPECT_FLOAT_EQ(row[7], 0.0f);
        EXPECT_NEAR(row[8], frame[0].x, 1e-4f);
        EXPECT_FLOAT_EQ(row[11], 0.0f);
    }

    // The entry's ball holds both edges of every lane at every frame, so no
    // lane in view is culled.
    for (unsigned int i = 0; i < n; ++i) {
        const glm::mat4 frame = straight->getSample(int(i));
        for (const Lane* lane : straight->getLanes())
            for (const float edge : {-1.0f, 1.0f}) {
                const glm::vec3 p = glm::vec3(frame[3]) + (lane->getOffset() + edge) * glm::vec3(frame[0]);
                EXPECT_LE(glm::distance(p, entry->mCentre), entry->mRadius) << "frame " << i;
            }
    }

    // Another frame draws all lanes again without a new upload.
    const std::size_t uploaded = uploader->size();
    renderer->render(set, 0.016f);
    EXPECT_EQ(uploader->size(), uploaded);
    EXPECT_EQ(uploader->find(straight)->mTexture, first);

    // A track that goes takes its texture with it.
    scene.reset();
    renderer->setScene(nullptr);
    EXPECT_FALSE(uploader->find(straight));
    EXPECT_EQ(uploader->size(), 0u);
}

TEST_F(RendererGameGL, ATrackWithoutFramesIsNeitherUploadedNorDrawn)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    Chunk* chunk = scene->mChunks.back();
    Track* empty = chunk->createTrack({}, 6, {0, 1, 2, 3, 4, 5}, false);
    ASSERT_LT(TrackUploader::frameCount(empty), 2u);
    EXPECT_FALSE(TrackUploader::the()->textureFor(empty));
    float distance = -1.0f;
    EXPECT_FLOAT_EQ(renderer->getTrackLod(empty, distance), 2.0f);
    auto set = std::make_shared<TextureSet>();
    renderer->render(set, 0.016f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RendererGameGL, FewerLaneColoursThanContainersAndStrayDecalsAreDrawnSafely)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    scene->mLaneColors.resize(3);
    // A blocker that stands free, not on a lane: it has a decal but no lane to carry it.
    EntityType* blocker = Kit::Resource::NameManager<EntityType>::the()->query("Blocker").get();
    ASSERT_TRUE(blocker && blocker->hasDecal);
    auto loose = std::make_unique<Entity>(blocker, scene->mPlayer->getPositionMatrix());
    scene->mEntities.push_back(loose.get());
    auto set = std::make_shared<TextureSet>();
    renderer->render(set, 0.016f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    scene->mEntities.pop_back();
    scene->mLaneColors = WorldScene::standardLaneColors();
}

// However many lane colours the settings file asks for, the containers are the
// ship's bars, as many as it clamped the count to: the renderer never loops over
// the raw setting (2147483647 once froze the first frame) and never asks for a
// bar the ship does not have. (With fewer bars than the six lane colours the
// lanes themselves ask for missing bars, so only the counts from six up tell.)
TEST_F(RendererGameGL, TheContainersAreTheShipsBarsWhateverTheSettingSays)
{
    Kit::Utils::muteChannels(false);
    struct Case {
        int setting;
        unsigned int bars;
    };
    const Case cases[] = {{6, 6}, {64, 64}, {65, 64}, {5000, 64}, {3, 3}, {0, 1}, {-4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings<int>::the()->set("SCENE_MaxLaneColors", c.setting);
        auto scene = makeScene();
        ASSERT_EQ(scene->mPlayer->getBarCount(), c.bars);
        auto renderer = makeRenderer(scene);
        auto set = std::make_shared<TextureSet>();
        TestSupport::CapturedStdout log;
        renderer->render(set, 0.016f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (c.bars >= scene->getLaneColors().size()) {
            EXPECT_EQ(log.count("Player::getBar: _num out of range"), 0) << "a container asked for a missing bar";
        }
    }
    Settings<int>::the()->set("SCENE_MaxLaneColors", 6);
}

TEST_F(RendererGameGL, MissingDataFilesLeaveEveryDrawSkippedWithoutACrash)
{
    // An empty data folder and empty caches: no shader, model or texture exists.
    const fs::path empty = sFolder.parent_path() / "renderer-game-empty";
    fs::create_directories(empty);
    const fs::path data = fs::current_path();
    auto scene = makeScene();
    fs::current_path(empty);
    clearKitCaches();
    {
        auto renderer = makeRenderer(scene);
        EXPECT_FALSE(renderer->mLaneDrawer.mShaderProgram);
        auto set = std::make_shared<TextureSet>();
        renderer->render(set, 0.016f);
        // What is missing was said by now: a later frame neither looks for the
        // files again nor says anything.
        std::ostringstream later;
        std::streambuf* const old = std::cout.rdbuf(later.rdbuf());
        renderer->render(set, 0.016f);
        std::cout.rdbuf(old);
        EXPECT_EQ(later.str(), "");
        EXPECT_EQ(set->mTextures[TextureSet::eColor], pooled("DeferredTexture2")) << "the frame still hands on";
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    fs::current_path(data);
    clearKitCaches();
}

TEST_F(RendererGameGL, DecalsLieOnTheirLanesInTheLaneLayer)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    for (int frame = 0; frame < 8; ++frame) // the chase camera comes to rest
        renderer->render(set, 0.0f);
    const Picture with = readColor(pooled("LaneColor"));

    std::vector<EntityType*> decalTypes;
    for (const char* name : {"Blocker", "DecalSpeedUp", "DecalSpeedDown"}) {
        EntityType* type = Kit::Resource::NameManager<EntityType>::the()->query(name).get();
        ASSERT_TRUE(type && type->hasDecal) << name;
        type->hasDecal = false;
        decalTypes.push_back(type);
    }
    renderer->render(set, 0.0f);
    const Picture without = readColor(pooled("LaneColor"));
    for (EntityType* type : decalTypes)
        type->hasDecal = true;

    // The decals lie ahead of the ship, between it and the horizon, on the lanes.
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (glm::length(with.at(x, y) - without.at(x, y)) > 0.05f) {
                ++changed;
                EXPECT_GT(glm::length(glm::vec3(without.at(x, y))), 0.0f) << "a decal off its lane at " << x << ", " << y;
                EXPECT_LT(y, kHeight * 3 / 4) << "ahead of the ship";
            }
    EXPECT_GT(changed, 30);
}

// The particle pass: a burst in a world-space system shows around the ship in
// the scene colour, additively; the exhaust fills the two engine systems in
// camera space; the systems wait for the first complete frame.
TEST_F(RendererGameGL, ParticlesBurstAroundTheShipAndTheEnginesBlowExhaust)
{
    ParticleHookup::install();
    ParticleSystem::rendererIsReady = false;
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    RendererGameParticles::install(*renderer);
    ASSERT_EQ(scene->mParticleSystems.size(), 5u);
    ASSERT_EQ(scene->mCameraParticleSystems.size(), 3u);
    auto* trails = dynamic_cast<ParticleSystem*>(scene->mParticleSystems[3].get());
    auto* leftEngine = dynamic_cast<ParticleSystem*>(scene->mCameraParticleSystems[1].get());
    ASSERT_TRUE(trails && leftEngine);

    auto set = std::make_shared<TextureSet>();
    renderer->render(set, 0.016f);
    EXPECT_TRUE(ParticleSystem::rendererIsReady) << "ready after the first complete frame";
    renderer->render(set, 0.016f);
    const Picture before = readColor(pooled("DeferredTexture2"));
    save(before, "particles-before-burst");

    const glm::vec3 ship = glm::vec3(scene->mPlayer->getModelMatrix()[3]);
    trails->emitExplosion(300, ship + glm::vec3(0.0f, 1.0f, 0.0f), 2.5f, 0.06f, 3.0f, 0.0f, glm::vec3(0.0f));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int frame = 0; frame < 3; ++frame)
        renderer->render(set, 0.1f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Picture after = readColor(pooled("DeferredTexture2"));
    save(after, "particles-burst");

    float added = 0.0f;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
        added += std::max(0.0f, after.pixels[i].r - before.pixels[i].r) +
                 std::max(0.0f, after.pixels[i].b - before.pixels[i].b);
    EXPECT_GT(added, 20.0f) << "the pink burst does not show";
    glFinish();
    trails->refreshLiveCount();
    EXPECT_EQ(trails->getLiveCount(), 300);
    leftEngine->refreshLiveCount();
    EXPECT_GT(leftEngine->getLiveCount(), 0) << "no exhaust";
    // No frame releases more than 100 ms worth per engine, however slow.
    EXPECT_LE(leftEngine->getLiveCount(), 5 * 10);

    SceneGame::hooks().initParticleSystems = nullptr;
    SceneGame::hooks().createParticleSystem = nullptr;
    ParticleSystem::rendererIsReady = false;
}

// A bolt between two points ahead of the ship shows as a glowing band in the
// scene colour; bolts without nodes leave no trace in the arrays.
TEST_F(RendererGameGL, ABoltIsDrawnAcrossTheTrackAheadOfTheShip)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    RendererGameLightning::install(*renderer);
    auto set = std::make_shared<TextureSet>();
    for (int frame = 0; frame < 4; ++frame)
        renderer->render(set, 0.0f);
    const Picture before = readColor(pooled("DeferredTexture2"));

    const glm::vec3 ship = glm::vec3(scene->mPlayer->getModelMatrix()[3]);
    auto bolt = std::make_unique<Lightning>(ship + glm::vec3(12.0f, 2.0f, -5.0f), ship + glm::vec3(12.0f, 2.0f, 5.0f), 0.0f);
    bolt->recompute();
    ASSERT_GE(bolt->getNodes().size(), 2u);
    auto empty = std::make_unique<Lightning>(ship, ship, 0.0f);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    RendererGameLightning::buildArrays({bolt.get(), empty.get()}, vertices, indices);
    EXPECT_EQ(vertices.size(), 4 * bolt->getNodes().size());
    EXPECT_EQ(indices.size(), bolt->getNodes().size() + 1);
    EXPECT_EQ(indices.back(), RendererGameLightning::kRestart);

    scene->mLightnings.push_back(bolt.release()); // the scene deletes its bolts
    renderer->render(set, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_PRIMITIVE_RESTART));
    const Picture after = readColor(pooled("DeferredTexture2"));
    save(after, "lightning-bolt");
    int bright = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
        if (after.pixels[i].b > 0.9f && after.pixels[i].b > before.pixels[i].b + 0.3f)
            ++bright;
    EXPECT_GT(bright, 40) << "no bolt";
}

namespace {

std::shared_ptr<EntityType> registeredType(const char* name)
{
    return Kit::Resource::NameManager<EntityType>::the()->query(name);
}

// Objects placed around the ship for a test: they stand in the scene's free
// entities while the test runs and leave it before the scene goes.
class Placed
{
public:
    explicit Placed(SceneGame& scene) : mScene(scene) {}
    ~Placed() { clear(); }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

    // An entity `ahead` units in front of the ship, `up` above and `right` to
    // its right, facing along the ship.
    Entity& add(EntityType* type, float ahead, float up = 0.0f, float right = 0.0f, float scale = 1.0f)
    {
        glm::mat4 frame = mScene.mPlayer->getPositionMatrix();
        frame[3] += -ahead * frame[2] + up * frame[1] + right * frame[0];
        return add(std::make_unique<Entity>(type, frame), scale);
    }

    Entity& add(std::unique_ptr<Entity> entity, float scale = 1.0f)
    {
        entity->setScale(glm::vec3(scale));
        mScene.mFreeEntities.push_back(entity.get());
        mEntities.push_back(std::move(entity));
        return *mEntities.back();
    }

    void clear()
    {
        for (const auto& entity : mEntities)
            std::erase(mScene.mFreeEntities, entity.get());
        mEntities.clear();
    }

private:
    SceneGame& mScene;
    std::vector<std::unique_ptr<Entity>> mEntities;
};

// The primitives that the entity drawing sends down for the frame's camera.
GLuint entityPrimitives(RendererGame& renderer)
{
    renderer.mGBufferFrameBuffer->bind();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    renderer.renderEntities(0.0f);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
}

float cameraDistance(SceneGame& scene, const Entity& entity)
{
    return glm::distance(scene.getCamera()->getPosition(), entity.getPositionVector());
}

} // namespace

// A rock of three models draws the one its size-relative distance asks for,
// both of a band's models while they cross-fade, and nothing beyond the far
// clip; a type of one model keeps it up to the fade-out.
TEST_F(RendererGameGL, LevelsOfDetailDrawTheModelsOfTheirBand)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const GLuint background = entityPrimitives(*renderer);
    const std::shared_ptr<EntityType> rock = registeredType("BackgroundAsteroid1");
    ASSERT_TRUE(rock && rock->hasLevelsOfDetail);

    // Every object of this test stands at the same place; its radius sets r.
    float distance = 0.0f;
    {
        Placed probe(*scene);
        distance = cameraDistance(*scene, probe.add(rock.get(), 20.0f, 3.0f));
    }
    const auto primitivesAt = [&](EntityType& type, float r) {
        type.collisionRadius = (distance / r) * (distance / r);
        Placed placed(*scene);
        placed.add(&type, 20.0f, 3.0f);
        return entityPrimitives(*renderer) - background;
    };

    // What each model alone costs: a one-model type close up draws its model.
    GLuint model[3] = {};
    for (int slot = 0; slot < 3; ++slot) {
        EntityType single(*rock);
        single.hasLevelsOfDetail = false;
        single.models[0] = rock->models[slot];
        model[slot] = primitivesAt(single, 10.0f);
    }
    enum { kLow, kMedium, kHigh };
    ASSERT_GT(model[kLow], 0u);
    ASSERT_LT(model[kLow], model[kMedium]);
    ASSERT_LT(model[kMedium], model[kHigh]);

    struct Case {
        float r;
        GLuint drawn;
    };
    EntityType type(*rock);
    for (const Case& c : {Case{10.0f, model[kHigh]}, Case{28.75f, model[kHigh] + model[kMedium]},
                          Case{50.0f, model[kMedium]}, Case{72.5f, model[kMedium] + model[kLow]},
                          Case{150.0f, model[kLow]}, Case{275.0f, model[kLow]}, Case{310.0f, 0u}}) {
        EXPECT_EQ(primitivesAt(type, c.r), c.drawn) << "r " << c.r;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "r " << c.r;
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites) << "r " << c.r;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A red gem above the horizon, against the sky, keeps its place and size while
// only its collision radius moves it through the far band: it is opaque up to
// r 275, half there at 287.5, invisible at 300 and not drawn beyond.
TEST_F(RendererGameGL, ItemsFadeOutTowardsTheFarClip)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const Picture empty = readColor(pooled("DeferredTexture2"));

    const std::shared_ptr<EntityType> gem = registeredType("ItemRed");
    ASSERT_TRUE(gem);
    EntityType type(*gem);
    constexpr float kScale = 2.0f;
    const auto change = [&](float r, const char* picture) {
        Placed placed(*scene);
        Entity& entity = placed.add(&type, 12.0f, 3.5f, 0.0f, kScale);
        const float distance = cameraDistance(*scene, entity);
        type.collisionRadius = (distance / r) * (distance / r) / kScale;
        renderer->render(set, 0.0f);
        const Picture shown = readColor(pooled("DeferredTexture2"));
        if (picture)
            save(shown, picture);
        float sum = 0.0f;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i)
            sum += glm::length(glm::vec3(shown.pixels[i] - empty.pixels[i]));
        return sum;
    };
    const float opaque = change(200.0f, "item-near");
    ASSERT_GT(opaque, 5.0f) << "the gem shows";
    struct Case {
        float r;
        float alpha;
    };
    for (const Case& c : {Case{262.5f, 1.0f}, Case{275.0f, 1.0f}, Case{287.5f, 0.5f}, Case{296.25f, 0.15f},
                          Case{300.0f, 0.0f}, Case{305.0f, 0.0f}})
        EXPECT_NEAR(change(c.r, c.r == 287.5f ? "item-half-faded" : nullptr) / opaque, c.alpha, 0.06f)
            << "r " << c.r;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The objects of a race around the ship, for the eye: the six colour gems, the
// shimmering black item, shield, life, coin, rocket, rainbow, combo starter,
// a blocker on the lane and rocks with the stargate beyond. Every one shows,
// and a spinning rock of a still camera has no motion of its own.
TEST_F(RendererGameGL, TheObjectsOfARaceShowAroundTheShip)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const Picture empty = readColor(pooled("DeferredTexture2"));

    Placed placed(*scene);
    struct Item {
        const char* type;
        float ahead;
        float up;
        float right;
        float scale;
    };
    const std::vector<Item> items = {
        {"ItemRed", 9.0f, 0.2f, -3.0f, 1.0f},       {"ItemOrange", 9.0f, 0.2f, -1.8f, 1.0f},
        {"ItemYellow", 9.0f, 0.2f, -0.6f, 1.0f},    {"ItemGreen", 9.0f, 0.2f, 0.6f, 1.0f},
        {"ItemBlue", 9.0f, 0.2f, 1.8f, 1.0f},       {"ItemPurple", 9.0f, 0.2f, 3.0f, 1.0f},
        {"ItemBlack", 14.0f, 1.2f, -3.6f, 1.0f},    {"ItemShield", 14.0f, 1.2f, -2.2f, 1.0f},
        {"ItemLife", 14.0f, 1.2f, -0.8f, 1.0f},     {"ItemCoin", 14.0f, 1.2f, 0.6f, 1.0f},
        {"ItemRocket", 14.0f, 1.2f, 2.0f, 1.0f},    {"ItemRainbow", 14.0f, 1.2f, 3.4f, 1.0f},
        {"ItemComboStarter", 20.0f, 2.6f, -3.0f, 1.0f}, {"Blocker", 20.0f, -0.7f, 0.0f, 2.0f},
        {"Arrow", 20.0f, 2.6f, 3.0f, 2.0f},         {"BackgroundAsteroid4", 60.0f, 14.0f, -22.0f, 2.0f},
        {"BackgroundAsteroid2", 70.0f, 8.0f, 24.0f, 2.5f}, {"BackgroundStargate", 160.0f, 30.0f, 0.0f, 6.0f},
    };
    std::vector<Entity*> entities;
    for (const Item& item : items) {
        const std::shared_ptr<EntityType> type = registeredType(item.type);
        ASSERT_TRUE(type) << item.type;
        entities.push_back(&placed.add(type.get(), item.ahead, item.up, item.right, item.scale));
    }
    Entity& spinning = *entities[15];
    spinning.setRotationSpeed(30.0f);
    spinning.setRotationAxis(glm::vec3(0.3f, 1.0f, 0.2f));
    renderer->render(set, 0.0f);
    renderer->render(set, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Picture shown = readColor(pooled("DeferredTexture2"));
    save(shown, "objects");

    // Each object changes the picture where it stands.
    const Kit::Scene::Camera& camera = *scene->getCamera();
    const glm::mat4 clip = camera.getProjectionMatrix() * renderer->mPreviousViewMatrix;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Half a unit up the model: on the gems' crowns and the blocker's panel.
        const glm::vec4 c = clip * entities[k]->getModelMatrix() * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f);
        const glm::ivec2 at((glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight));
        // The stargate is a ring: its middle is open.
        const int reach = k + 1 == items.size() ? 20 : 3;
        float changed = 0.0f;
        for (int y = std::max(0, at.y - reach); y <= std::min(kHeight - 1, at.y + reach); ++y)
            for (int x = std::max(0, at.x - reach); x <= std::min(kWidth - 1, at.x + reach); ++x)
                changed += glm::length(glm::vec3(shown.at(x, y) - empty.at(x, y)));
        EXPECT_GT(changed, 0.5f) << items[k].type << " at " << at.x << ", " << at.y;
    }

    // The spun rock is drawn where its spin of this frame puts it, and so was
    // it in the previous frame: no smear.
    const Picture velocity = readColor(pooled("DeferredTexture4"));
    float largest = 0.0f;
    for (const glm::vec4& v : velocity.pixels)
        largest = std::max(largest, glm::length(glm::vec2(v)));
    EXPECT_LT(largest, 1e-3f);
}

// Broken types are skipped, each said once, and the objects after them still
// draw: a rock short of a level of detail, an item without its model or its
// picture. An unknown material draws like the plain one; a hidden type and an
// object on another level's lane are held back, one on a wormhole track not.
TEST_F(RendererGameGL, BrokenTypesAreSkippedOnceAndTheRestIsDrawn)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const GLuint background = entityPrimitives(*renderer);

    const std::shared_ptr<EntityType> gem = registeredType("ItemGreen");
    const std::shared_ptr<EntityType> rock = registeredType("BackgroundAsteroid3");
    ASSERT_TRUE(gem && rock);
    GLuint good = 0;
    {
        Placed placed(*scene);
        placed.add(gem.get(), 10.0f, 1.0f);
        good = entityPrimitives(*renderer) - background;
    }
    ASSERT_GT(good, 0u);

    struct Case {
        const char* what;
        std::function<void(EntityType&)> change;
        bool drawn;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a rock without its medium model",
         [&](EntityType& t) {
             t = *rock;
             t.models[1] = nullptr;
         },
         false, "a model of the entity type"},
        {"an item without its model", [](EntityType& t) { t.models[0] = nullptr; }, false,
         "a model of the entity type"},
        {"an item without its picture", [](EntityType& t) { t.diffuseTexture = nullptr; }, false,
         "the texture of the entity type"},
        {"a hidden type", [](EntityType& t) { t.visible = false; }, false, nullptr},
        {"an unknown material",
         [](EntityType& t) { t.materialType = static_cast<EntityType::MaterialType>(7); }, true, nullptr},
    };
    for (const Case& c : cases) {
        EntityType broken(*gem);
        c.change(broken);
        Placed placed(*scene);
        placed.add(&broken, 10.0f, -1.0f, -2.0f);
        placed.add(gem.get(), 10.0f, 1.0f);
        TestSupport::CapturedStdout log;
        const GLuint first = entityPrimitives(*renderer) - background;
        const GLuint second = entityPrimitives(*renderer) - background;
        EXPECT_EQ(first, second) << c.what;
        if (c.drawn)
            EXPECT_GT(first, good) << c.what;
        else
            EXPECT_EQ(first, good) << c.what << ": the good item alone";
        if (c.said) {
            EXPECT_EQ(log.count(c.said), 1) << c.what << "\n" << log.text();
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what;
    }

    // Objects on lanes show on the ship's level, and on wormhole tracks.
    Track* curve = scene->mChunks.back()->getTracks().back();
    Lane* lane = curve->getLanes().at(2);
    const int level = curve->getLevel();
    struct LaneCase {
        int level;
        int type;
        bool drawn;
    };
    for (const LaneCase& c : {LaneCase{level, curve->getType(), true}, LaneCase{level + 1, curve->getType(), false},
                              LaneCase{level + 1, -1, true}}) {
        const int type = curve->getType();
        curve->setLevel(c.level);
        curve->setType(c.type);
        // The course's own objects on that track come and go with it too.
        const GLuint course = entityPrimitives(*renderer);
        Placed placed(*scene);
        glm::mat4 frame = scene->mPlayer->getPositionMatrix();
        frame[3] -= 10.0f * frame[2];
        placed.add(std::make_unique<EntityLane>(gem.get(), frame, lane, 0.5f));
        EXPECT_EQ(entityPrimitives(*renderer) - course, c.drawn ? good : 0u)
            << "level " << c.level << ", track type " << c.type;
        curve->setLevel(level);
        curve->setType(type);
    }
}

// The ship hands on the screen positions of its engines, left then right,
// each twice, below the middle of the picture; while it blinks after a crash
// the frames that hide it have none, and without lives there are none.
TEST_F(RendererGameGL, TheShipHandsOnItsEngineFlaresWhenItIsDrawn)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const std::vector<glm::vec2>& flares = renderer->mFlarePositions;
    ASSERT_EQ(flares.size(), 4u);
    EXPECT_EQ(flares[0], flares[1]);
    EXPECT_EQ(flares[2], flares[3]);
    EXPECT_LT(flares[0].x, flares[2].x) << "left engine first";
    for (const glm::vec2& flare : flares) {
        EXPECT_LT(std::abs(flare.x), 0.3f);
        EXPECT_LT(flare.y, -0.2f) << "the ship sits low in the picture";
        EXPECT_GT(flare.y, -1.0f);
    }

    Player& player = *scene->mPlayer;
    player.mDeathTimer = 2.0f;
    int shown = 0;
    int hidden = 0;
    for (int frame = 0; frame < 12; ++frame) {
        renderer->render(set, 0.05f);
        EXPECT_TRUE(flares.empty() || flares.size() == 4u) << "frame " << frame;
        (flares.empty() ? hidden : shown) += 1;
    }
    EXPECT_GT(shown, 0) << "the ship blinks";
    EXPECT_GT(hidden, 0) << "the ship blinks";
    player.mDeathTimer = 0.0f;

    player.setLives(0);
    renderer->render(set, 0.05f);
    EXPECT_TRUE(flares.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The shield's two shells add their light around the ship while the shield
// lasts, brighter with more shield life; they leave the normals and the
// motion of the ship inside alone, and the GL state and matrix stack as they
// were.
TEST_F(RendererGameGL, TheShieldShellsShowAroundTheShipWhileTheShieldLasts)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    RendererGameShield::install(*renderer);
    auto set = std::make_shared<TextureSet>();
    Player& player = *scene->mPlayer;
    player.mShieldLife = 0.0f;
    settle(*renderer, set);
    const Picture off = readColor(pooled("DeferredTexture2"));
    const Picture normalsOff = readColor(pooled("DeferredTexture0"));
    const Picture velocityOff = readColor(pooled("DeferredTexture4"));

    struct Case {
        float life;
        bool shown;
    };
    float lightAtTen = 0.0f;
    for (const Case& c : {Case{0.03f, false}, Case{10.0f, true}, Case{30.0f, true}}) {
        player.mShieldLife = c.life;
        renderer->render(set, 0.0f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.life;
        const Picture on = readColor(pooled("DeferredTexture2"));
        float added = 0.0f;
        int lit = 0;
        int litBelowCentre = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const glm::vec3 more = glm::vec3(on.at(x, y)) - glm::vec3(off.at(x, y));
                EXPECT_GE(std::min({more.r, more.g, more.b}), -1e-4f) << "the shells only add light";
                const float gain = more.r + more.g + more.b;
                added += std::max(gain, 0.0f);
                if (gain > 0.03f) {
                    ++lit;
                    litBelowCentre += y < kHeight / 2 ? 1 : 0;
                }
            }
        if (!c.shown) {
            EXPECT_EQ(lit, 0) << "a shield of " << c.life << " s is too faint to draw";
            continue;
        }
        save(on, "shield-" + std::to_string(int(c.life)) + "s");
        EXPECT_GT(lit, kWidth * kHeight / 20) << "shell around the ship at " << c.life << " s";
        EXPECT_GT(litBelowCentre, lit / 2) << "the ship, and its shield, sit below the centre";
        if (c.life == 10.0f)
            lightAtTen = added;
        else
            EXPECT_GT(added, 1.5f * lightAtTen) << "full strength from 20 s of life on";
        EXPECT_LT(largestChange(readColor(pooled("DeferredTexture0")), normalsOff), 1e-4f) << "normals untouched";
        EXPECT_LT(largestChange(readColor(pooled("DeferredTexture4")), velocityOff), 1e-4f) << "motion untouched";
    }

    // Drawn on its own, it hands the state back as it found it.
    auto& stack = *Kit::Scene::MatrixStack::the();
    const std::size_t depth = stack.size();
    renderer->mGBufferFrameBuffer->bind();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    renderer->mHooks.renderShield(*renderer, 0.0f);
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    GLboolean normalMask[4] = {};
    glGetBooleani_v(GL_COLOR_WRITEMASK, 0, normalMask);
    EXPECT_TRUE(writes);
    EXPECT_TRUE(normalMask[0] && normalMask[3]);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(stack.size(), depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// With the track after the ship's one a wormhole track, its mouth stands at
// the wormhole's start, ahead of the ship; with no lane under the ship the
// search finds nothing and the frame is the same as without the entry.
TEST_F(RendererGameGL, TheWormholeEntryStandsWhereTheShipsLaneLeadsIntoAWormhole)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    Track* curve = scene->mChunks.back()->getTracks().at(1);
    curve->setType(-1);
    scene->mPlayer->mDelta = 0.85f; // 45 units before the wormhole
    scene->mPlayer->updatePosition();

    settle(*renderer, set);
    const Picture without = readColor(pooled("DeferredTexture2"));

    RendererGameShield::install(*renderer);
    renderer->render(set, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Picture with = readColor(pooled("DeferredTexture2"));
    save(with, "wormhole-entry");

    // The mouth is where the wormhole track starts, ahead of the ship.
    const glm::vec3 start = glm::vec3(curve->getSample(0)[3]);
    const auto& camera = *scene->getCamera();
    const glm::vec2 centre = toPixel(camera.getProjectionMatrix(), glm::vec3(camera.getViewMatrix() * glm::vec4(start, 1.0f)));
    int changed = 0;
    glm::vec2 sum(0.0f);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (glm::length(with.at(x, y) - without.at(x, y)) > 0.05f) {
                ++changed;
                sum += glm::vec2(x, y);
            }
    ASSERT_GT(changed, 400) << "no wormhole entry";
    // The mouth stands still, at its full size in both frames: seen from a
    // still camera it does not move.
    const Picture motion = readColor(pooled("DeferredTexture4"));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (glm::length(with.at(x, y) - without.at(x, y)) > 0.05f) {
                ASSERT_LT(glm::length(glm::vec2(motion.at(x, y))), 1e-3f) << "the entry moves at " << x << ", " << y;
            }
    const glm::vec2 middle = sum / float(changed);
    EXPECT_LT(glm::distance(middle, centre), kWidth / 8.0f)
        << "the mouth's middle at " << middle.x << ", " << middle.y << ", the track's start at " << centre.x << ", "
        << centre.y;

    // Drawn on its own, it leaves blending off and the matrix stack as it was.
    auto& stack = *Kit::Scene::MatrixStack::the();
    const std::size_t depth = stack.size();
    renderer->mGBufferFrameBuffer->bind();
    RendererGameShield::renderWormholeEntry(*renderer, 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(stack.size(), depth);

    Lane* lane = scene->mPlayer->mLane;
    scene->mPlayer->mLane = nullptr;
    renderer->render(set, 0.0f);
    scene->mPlayer->mLane = lane;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_LT(largestChange(readColor(pooled("DeferredTexture2")), without), 1e-4f) << "no lane, no entry";
}

// A combo of lane colours shows in the upper part of the view: the first
// ring, already filled, in its full lane colour, the one asked for next
// pulsing, those still to come dim; the signs, the reward and the time bar
// between and above them. A time limit of 0 leaves the bar out and nothing
// that is not a number anywhere; a part whose type lacks its model is left
// out too.
TEST_F(RendererGameGL, TheComboRingsShowInTheirLaneColoursAndAnEmptyLimitDrawsNoBar)
{
    auto scene = makeScene();
    auto renderer = makeRenderer(scene);
    auto set = std::make_shared<TextureSet>();
    settle(*renderer, set);
    const Picture without = readColor(pooled("DeferredTexture2"));

    RendererGameCombo::install(*renderer);
    auto combo = ComboManager::the();
    combo->setSoundPlayer([](const std::string&, float) {});
    combo->setScene(scene.get());
    combo->reset();
    std::srand(11);
    combo->activate();
    const std::size_t rings = combo->mTargetComboEntities.size();
    ASSERT_GE(rings, 3u);
    const std::vector<unsigned int> colours = {0, 3, 4, 2, 5};
    combo->mTargetCombo.assign(colours.begin(), colours.begin() + long(rings));
    EntityType* red = Kit::Resource::NameManager<EntityType>::the()->query("ItemRed").get();
    ASSERT_TRUE(red);
    Entity pickup(red, scene->mPlayer->getPositionMatrix());
    combo->pickedUp(pickup);
    combo->update(0.7f);
    combo->update(0.7f); // the copy has flown into the first ring
    ASSERT_EQ(combo->mCurrentIndex, 1u);
    ASSERT_TRUE(combo->mVisible && combo->mActive);

    const float timer = RendererGameCombo::sTimer;
    renderer->render(set, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (combo->mReward) {
        EXPECT_FLOAT_EQ(RendererGameCombo::sTimer, timer + 2.5f) << "the reward turns by a step a frame";
    }
    const Picture shown = readColor(pooled("DeferredTexture2"));
    save(shown, "combo-display");

    const Picture motion = readColor(pooled("DeferredTexture4"));
    const glm::mat4 projection = scene->getCamera()->getProjectionMatrix();
    float brightness[3] = {};
    for (unsigned int j = 0; j < 3; ++j) {
        const glm::vec3 at = glm::vec3(combo->mTargetComboEntities[j]->getPositionMatrix()[3]);
        const glm::vec2 low = toPixel(projection, at - glm::vec3(0.45f, 0.45f, 0.0f));
        const glm::vec2 high = toPixel(projection, at + glm::vec3(0.45f, 0.45f, 0.0f));
        ASSERT_TRUE(low.x >= 0 && low.y >= 0 && high.x < kWidth && high.y < kHeight) << "ring " << j << " in view";
        const glm::vec3 lane = glm::vec3(scene->getLaneColors()[colours[j]]);
        int hits = 0;
        int moving = 0;
        for (int y = int(low.y); y <= int(high.y); ++y)
            for (int x = int(low.x); x <= int(high.x); ++x) {
                const glm::vec3 c = glm::vec3(shown.at(x, y));
                if (glm::length(c - glm::vec3(without.at(x, y))) > 0.05f && hueDistance(c, lane) < 0.35f) {
                    ++hits;
                    brightness[j] += std::max({c.r, c.g, c.b});
                    // The display hangs still before the camera, whatever the view.
                    moving += glm::length(glm::vec2(motion.at(x, y))) < 1e-3f ? 0 : 1;
                }
            }
        EXPECT_GT(hits, 8) << "ring " << j << " in lane colour " << colours[j];
        EXPECT_EQ(moving, 0) << "ring " << j << " moves";
        brightness[j] /= float(std::max(hits, 1));
    }
    EXPECT_GT(brightness[0], 1.8f * brightness[2]) << "a filled ring outshines one still to come";

    // The time bar hangs under the row's middle.
    const glm::vec3 barAt = glm::vec3(combo->mTimeBar->getPositionMatrix()[3]);
    const glm::vec2 bar = toPixel(projection, barAt);
    EXPECT_GT(glm::length(shown.at(int(bar.x), int(bar.y)) - without.at(int(bar.x), int(bar.y))), 0.1f) << "a time bar";

    // No limit: no bar, and every value of the G-buffer a number.
    combo->mTimeLimit = 0.0f;
    // A sign whose type lost its model is left out.
    EntityType bare(1.0f, "", glm::mat4(1.0f), EntityType::MATERIAL_COLORED, glm::vec4(1.0f), -1);
    combo->mSignEntities.push_back(std::make_unique<Entity>(&bare, combo->mSignEntities.front()->getPositionMatrix()));
    renderer->render(set, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Picture empty = readColor(pooled("DeferredTexture2"));
    save(empty, "combo-display-no-limit");
    EXPECT_LT(glm::length(empty.at(int(bar.x), int(bar.y)) - without.at(int(bar.x), int(bar.y))), 0.02f)
        << "no time bar without a limit";
    for (const char* target : {"DeferredTexture0", "DeferredTexture2", "DeferredTexture4"})
        for (const glm::vec4& value : readColor(pooled(target)).pixels)
            ASSERT_TRUE(std::isfinite(value.x + value.y + value.z + value.w)) << target;

    combo->mSignEntities.pop_back();
    combo->reset();
    combo->setScene(nullptr);
}

// Without their data the shield, the wormhole entry and the combo display are
// left out, each said once however many frames go by, and the frames go on.
TEST_F(RendererGameGL, WithoutTheirDataTheShieldTheEntryAndTheComboAreSkippedAndSaidOnce)
{
    const fs::path empty = sFolder.parent_path() / "renderer-game-empty";
    fs::create_directories(empty);
    const fs::path data = fs::current_path();
    auto scene = makeScene();
    scene->mChunks.back()->getTracks().at(1)->setType(-1);
    scene->mPlayer->mDelta = 0.85f;
    scene->mPlayer->updatePosition();
    scene->mPlayer->mShieldLife = 30.0f;
    fs::current_path(empty);
    clearKitCaches();
    {
        // Made here, the combo's own types have no models either.
        auto combo = ComboManager::the();
        combo->setSoundPlayer([](const std::string&, float) {});
        combo->setScene(scene.get());
        combo->activate();
        combo->update(0.5f);
        ASSERT_TRUE(combo->mVisible);

        TestSupport::CapturedStdout log;
        auto renderer = makeRenderer(scene);
        RendererGameShield::install(*renderer);
        RendererGameCombo::install(*renderer);
        auto set = std::make_shared<TextureSet>();
        for (int frame = 0; frame < 3; ++frame)
            renderer->render(set, 0.016f);
        EXPECT_EQ(set->mTextures[TextureSet::eColor], pooled("DeferredTexture2")) << "the frame still hands on";
        for (const char* said : {"the shield's texture \"Shield.png\" is missing",
                                 "could not be loaded: sphere_low.obj",
                                 "the wormhole entry is missing",
                                 "the combo's ring is missing", "the combo's sign is missing",
                                 "the combo's time bar is missing"})
            EXPECT_EQ(log.count(said), 1) << said << "\n" << log.text();
        combo->reset();
        combo->setScene(nullptr);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    fs::current_path(data);
    clearKitCaches();
}

// A data folder installed for all users cannot be written: the models'
// tangents are made in memory and the test scene, the wormhole entry ahead,
// looks the same as from a writable folder, the ship and every model drawn.
// A folder's permissions do not stop root (as CI runs), so each tangent
// file's temporary name is taken by a folder as well: its writing fails for
// any user.
TEST_F(RendererGameGL, AReadOnlyDataFolderDrawsTheSamePictureAsAWritableOne)
{
    const fs::path writable = fs::current_path();
    // The entities' ids set their animations' phases: both scenes get the same.
    const int firstId = Entity::sNextID;
    const auto draw = [firstId] {
        Entity::sNextID = firstId;
        auto scene = makeScene();
        scene->mChunks.back()->getTracks().at(1)->setType(-1);
        scene->mPlayer->mDelta = 0.85f;
        scene->mPlayer->updatePosition();
        auto renderer = makeRenderer(scene);
        RendererGameShield::install(*renderer);
        auto set = std::make_shared<TextureSet>();
        settle(*renderer, set);
        return readColor(pooled("DeferredTexture2"));
    };
    clearKitCaches();
    const Picture expected = draw();
    save(expected, "writable-data-folder");

    const fs::path folder = TestSupport::copyGameData("renderer-game-read-only");
    const fs::path geometry = folder / "Geometry";
    std::vector<fs::path> models;
    for (const auto& entry : fs::directory_iterator(geometry)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("Tangents.atb"))
            fs::remove(entry.path());
        else if (name.ends_with(".obj"))
            models.push_back(entry.path());
    }
    for (const fs::path& model : models)
        fs::create_directory(geometry / (model.stem().string() + "Tangents.atb.tmp"));
    fs::permissions(geometry, fs::perms::owner_read | fs::perms::owner_exec);
    fs::current_path(folder);
    clearKitCaches();
    Picture readOnly;
    {
        TestSupport::CapturedStdout log;
        readOnly = draw();
        save(readOnly, "read-only-data-folder");
        EXPECT_EQ(log.count("is missing"), 0) << log.text();
        EXPECT_EQ(log.count("not drawn"), 0) << log.text();
        EXPECT_LE(log.count("Error:"), 1) << "the folder is said to be read-only once\n" << log.text();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    fs::current_path(writable);
    fs::permissions(geometry, fs::perms::owner_all);
    clearKitCaches();

    int tangentFiles = 0;
    for (const auto& entry : fs::directory_iterator(geometry))
        tangentFiles += entry.path().filename().string().ends_with("Tangents.atb") ? 1 : 0;
    EXPECT_EQ(tangentFiles, 0) << "the read-only folder was written";
    EXPECT_LT(largestChange(readOnly, expected), 1e-4f);
}
