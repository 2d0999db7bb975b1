// The chain of passes of a run from a data folder with one post pass's program
// broken: the pass is skipped with a line naming its program, and the frame
// still shows the race and the HUD. The pictures go among the test artifacts.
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
#include "Scene/SceneGame.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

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
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = copyWithOwnShaders("broken-pass-" + std::to_string(++n));
        c.breakIt(folder / "Shader");
        fs::current_path(folder);
        clearKitCaches();
        while (glGetError() != GL_NO_ERROR) {
        }
        TestSupport::CapturedStdout log;
        {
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
        }
        std::string name = std::string("broken-pass-") + c.what;
        std::replace(name.begin(), name.end(), ' ', '-');
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
        const QImage picture = WindowPicture::save(TORUNA_ARTIFACTS_DIR, name, kWidth, kHeight);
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
    }
}
