// The chain of passes of a run from a data folder with one post pass's program
// broken: the pass is skipped with a line naming its program, and the frame
// still shows the race and the HUD; the window shows the chain's last image,
// also when the program that copies it there did not build. The pictures go
// among the test artifacts.
#include "GameChainFixture.h"
#include "GLTestEnvironment.h"
#include "NullStateManager.h"
#include "WindowPicture.h"

#include "CapturedStdout.h"
#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/TorunaGameFrontend.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Renderer/RenderPath.h"
#include "Renderer/RenderRandom.h"
#include "Renderer/TextureSet.h"
#include "Scene/SceneGame.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void clearKitCaches()
{
    Kit::Resource::MultiFileManager<Kit::OpenGL::ShaderProgram>::the()->clear();
    Kit::Resource::FileManager<Kit::OpenGL::Texture>::the()->clear();
    Kit::Resource::FileManager<Kit::OpenGL::VertexArrayObject>::the()->clear();
    Kit::Resource::FileManager<Kit::OpenGL::ArrayBuffer>::the()->clear();
}

// A copy of the game's data whose shader folder is a copy too, to be broken.
fs::path copyWithOwnShaders(const std::string& name)
{
    const fs::path folder = TestSupport::copyGameData(name);
    fs::remove(folder / "Shader");
    fs::copy(fs::path(TORUNA_TEST_DATA_DIR) / "Shader", folder / "Shader", fs::copy_options::recursive);
    return folder;
}

void append(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::app) << text;
}

// Pixels whose red stands far above green and blue.
int redPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    return red;
}

// Pixels bright in every channel (white text) in the top left corner, where
// the score stands.
int brightAtTheScore(const QImage& image)
{
    return WindowPicture::brightPixels(image.copy(0, 0, image.width() * 2 / 5, image.height() / 8));
}

// Pixels of the window picture (rows top-down) whose colour differs by more
// than one step in a channel from the texel of the chain's last colour image
// (rows bottom-up) at the same place.
int unlikeTheFrame(const QImage& window, const Kit::OpenGL::Texture& frame)
{
    std::vector<std::uint8_t> texels(std::size_t(frame.getWidth()) * std::size_t(frame.getHeight()) * 4);
    frame.bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(frame.getTarget(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    int unlike = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const std::uint8_t* t = &texels[(std::size_t(window.height() - 1 - y) * std::size_t(frame.getWidth()) +
                                             std::size_t(x)) * 4];
            const QRgb p = window.pixel(x, y);
            unlike += std::abs(qRed(p) - t[0]) > 1 || std::abs(qGreen(p) - t[1]) > 1 || std::abs(qBlue(p) - t[2]) > 1
                          ? 1
                          : 0;
        }
    return unlike;
}

// Pixels of two pictures of one size that differ by more than 24 in a channel.
int farApart(const QImage& a, const QImage& b)
{
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            far += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                           std::abs(qBlue(p) - qBlue(q)) > 24
                       ? 1
                       : 0;
        }
    return far;
}

// Each case makes its own data folder the working one; the suite's ends it.
class BrokenPassGL : public GameChainFixture
{
};

} // namespace

TEST_F(BrokenPassGL, APassWhoseProgramDidNotBuildIsSkippedAndTheFrameStaysReadable)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& shaders)> breakIt;
        const char* said; // the pass's line, empty when nothing is broken
        bool capKept = false; // the tone mapping's luminance cap stays at its start
        bool likeIntact = false; // the frame looks like the intact one (the pass adds a glow at most)
    };
    const Case cases[] = {
        {"intact", [](const fs::path&) {}, ""},
        {"tonemapping with a syntax error", [](const fs::path& s) { append(s / "PostTonemapping.fsh", "\n}}} x\n"); },
         "Tonemap: the program \"PostTonemapping\" did not build; the pass is skipped"},
        {"FXAA missing", [](const fs::path& s) { fs::remove(s / "FXAA.fsh"); },
         "FXAA: the program \"FXAA\" did not build; the pass is skipped"},
        {"luminance without main", [](const fs::path& s) {
             std::ofstream(s / "MaxLumComputation.fsh", std::ios::trunc) << "#version 150 core\nout vec4 fOut;\n";
         },
         "Tonemap: the program \"MaxLumComputation\" did not build; the luminance cap stays where it is", true},
        {"lens flare with a syntax error", [](const fs::path& s) { append(s / "PostLensFlare.fsh", "\n}}} x\n"); },
         "LensFlare: the program \"PostLensFlare\" did not build; the pass is skipped"},
        {"reflections' up-sampling with a syntax error",
         [](const fs::path& s) { append(s / "UpSampling.fsh", "\n}}} x\n"); },
         "Reflections: the program \"UpSampling\" did not build; the pass is skipped"},
        {"bloom's source with a syntax error",
         [](const fs::path& s) { append(s / "PostBloomSource.fsh", "\n}}} x\n"); },
         "Bloom: the program \"PostBloomSource\" did not build; the pass is skipped", false, true},
        // The chain's after-image is on at strength 0: skipped, it changes nothing.
        {"after-image with a syntax error", [](const fs::path& s) { append(s / "PostAfterImage.fsh", "\n}}} x\n"); },
         "AfterImage: the program \"PostAfterImage\" did not build; the pass is skipped", false, true},
        {"copy to the window no GLSL",
         [](const fs::path& s) { std::ofstream(s / "ToScreen.fsh", std::ios::trunc) << "no GLSL at all\n"; },
         "Screen: the program \"ToScreen\" did not build; the frame is copied to the window without it", false,
         true},
    };
    QImage intact;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = copyWithOwnShaders("broken-pass-" + std::to_string(++n));
        c.breakIt(folder / "Shader");
        fs::current_path(folder);
        clearKitCaches();
        while (glGetError() != GL_NO_ERROR) {
        }
        // Nothing of the case before stays in the window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::string name = std::string("broken-pass-") + c.what;
        std::replace(name.begin(), name.end(), ' ', '-');
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
        QImage picture;
        TestSupport::CapturedStdout log;
        {
            // Every case draws the same flicker, hue turn and particles.
            RenderRandom::seed(4242);
            NullStateManager manager(nullptr, nullptr);
            auto scene = SceneGame::create(4242);
            scene->init();
            manager.insertScene("SceneGame", scene);
            registerEveryPass(manager);
            TorunaGameFrontend frontend(std::make_unique<GameRenderChain>(manager));
            frontend.setScene(scene);
            drawHudFrames(frontend);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            const float cap = static_cast<RendererTonemap&>(*manager.getRenderer("RendererTonemap")).getLumCap();
            if (c.capKept)
                EXPECT_EQ(cap, 1.0f);
            else
                EXPECT_TRUE(std::isfinite(cap) && cap > 0.0f) << cap;
            picture = WindowPicture::save(TORUNA_ARTIFACTS_DIR, name, kWidth, kHeight);
            EXPECT_EQ(unlikeTheFrame(picture, *frontend.chain()->path().mTextureSet->mTextures[TextureSet::eColor]), 0)
                << "the window shows the chain's frame";
        }
        fs::current_path(sPrevious);
        clearKitCaches();

        if (*c.said)
            EXPECT_EQ(log.count(c.said), 1) << log.text();
        else
            EXPECT_EQ(log.count("did not build"), 0) << log.text();
        EXPECT_GT(brightAtTheScore(picture), 60) << "the score shows";
        EXPECT_GT(WindowPicture::colourfulPixels(picture), kWidth * kHeight / 40) << "the colour containers show";
        EXPECT_GT(WindowPicture::distinctColours(picture), 40);
        EXPECT_LT(redPixels(picture), kWidth * kHeight / 4) << "the frame is not red";
        EXPECT_EQ(WindowPicture::blackRunPixels(picture, 2), 0) << "pixels of black blotches";
        if (intact.isNull())
            intact = picture;
        // The exhaust follows the wall clock: some pixels differ all the same.
        if (c.likeIntact) {
            EXPECT_LT(farApart(picture, intact), kWidth * kHeight / 10) << "pixels far from the intact frame";
        }
    }
}
