// The whole game assembled by its state manager under Xvfb with the game's
// data: what it registers, the menu's frames, a demo run and the way back,
// the window's size changes, and a teardown that leaves no OpenGL object
// behind. The pictures go among the test artifacts.
#include "GLTestEnvironment.h"
#include "WindowPicture.h"

#include "GPUProfiler.h"
#include "Keyboard.h"
#include "Kit/Kit.h"
#include "Kit/OpenGL/PendingPictures.h"
#include "Kit/OpenGL/PicturePrefetch.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Mouse.h"
#include "GUI/GuiButton.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererGame.h"
#include "Scene/SceneGame.h"
#include "Settings/Settings.h"
#include "StateSystem/TorunaStateGame.h"
#include "StateSystem/TorunaStateMainMenu.h"
#include "StateSystem/TorunaStateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

void drainErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

// What the window shows, saved as <name>.png; the number of distinct colours.
int saveWindowColours(const std::string& name)
{
    return WindowPicture::distinctColours(WindowPicture::save(TORUNA_ARTIFACTS_DIR, name, kWindowWidth, kWindowHeight));
}

// The share of the pixels between the two heights (fractions from the top)
// that are not near black.
float litShare(const QImage& image, float from, float to)
{
    int lit = 0, all = 0;
    for (int y = int(from * float(image.height())); y < int(to * float(image.height())); ++y)
        for (int x = 0; x < image.width(); ++x, ++all) {
            const QRgb p = image.pixel(x, y);
            lit += std::max({qRed(p), qGreen(p), qBlue(p)}) > 60 ? 1 : 0;
        }
    return all > 0 ? float(lit) / float(all) : 0.0f;
}

std::shared_ptr<Kit::OpenGL::Texture> poolTexture(const char* name)
{
    return Kit::Resource::NameManager<Kit::OpenGL::Texture>::the()->query(name);
}

// The picture files the game has textures of that are read (or still
// pending), sorted.
std::vector<std::string> pictureTextures(bool pending)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : *Kit::Resource::FileManager<Kit::OpenGL::Texture>::the())
        if (entry.resource && entry.resource->isPending() == pending)
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

bool deleteStatus(void (*get)(GLuint, GLenum, GLint*), GLuint name)
{
    GLint flagged = GL_FALSE;
    get(name, GL_DELETE_STATUS, &flagged);
    return flagged == GL_TRUE;
}

// The OpenGL names in use among the first few thousand of each kind (the
// driver hands them out from 1 upwards).
std::vector<std::string> liveObjects()
{
    const std::pair<const char*, GLboolean (*)(GLuint)> kinds[] = {
        {"texture", [](GLuint n) { return glIsTexture(n); }},
        {"buffer", [](GLuint n) { return glIsBuffer(n); }},
        {"vertex array", [](GLuint n) { return glIsVertexArray(n); }},
        {"framebuffer", [](GLuint n) { return glIsFramebuffer(n); }},
        {"renderbuffer", [](GLuint n) { return glIsRenderbuffer(n); }},
        // A program or shader deleted while the driver still refers to it is
        // only flagged; it goes with the driver's reference.
        {"program", [](GLuint n) { return GLboolean(glIsProgram(n) && !deleteStatus(glGetProgramiv, n)); }},
        {"shader", [](GLuint n) { return GLboolean(glIsShader(n) && !deleteStatus(glGetShaderiv, n)); }},
        {"query", [](GLuint n) { return glIsQuery(n); }}};
    std::vector<std::string> live;
    for (const auto& [kind, alive] : kinds)
        for (GLuint name = 1; name < 6000; ++name)
            if (alive(name))
                live.push_back(std::string(kind) + " " + std::to_string(name));
    return live;
}

void setScreenSize(unsigned width, unsigned height)
{
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", width);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", height);
}

class TorunaStateManagerGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        sPrevious = fs::current_path();
        fs::current_path(TestSupport::copyGameData("assembled-game-data"));
        setScreenSize(kWindowWidth, kWindowHeight);
        TestSupport::GLTestEnvironment::resizeWindow(kWindowWidth, kWindowHeight);
    }

    static void TearDownTestSuite() { fs::current_path(sPrevious); }

    static fs::path sPrevious;
};

fs::path TorunaStateManagerGL::sPrevious;

} // namespace

TEST_F(TorunaStateManagerGL, BuildsTheGameRunsADemoAndTheMenuFollowsTheWindowAndLeavesNoGLObjects)
{
    drainErrors();
    Kit::releaseCachedObjects();
    const std::vector<std::string> before = liveObjects();
    auto keyboard = std::make_shared<Keyboard>();
    auto mouse = std::make_shared<Mouse>();
    int quits = 0;
    int restarts = 0;
    ShellControl shell;
    shell.quit = [&] { ++quits; };
    shell.restart = [&] { ++restarts; };
    // As the window does it: the pictures the menu needs decoded ahead.
    auto prefetch = std::make_unique<Kit::OpenGL::PicturePrefetch>();
    prefetch->request(TorunaStateManager::menuPictures());
    auto manager = std::make_unique<TorunaStateManager>(keyboard, mouse, shell);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "building the game";
    EXPECT_EQ(prefetch->statistics().missed, std::vector<std::string>{})
        << "pictures the construction reads that the menu's list lacks";
    EXPECT_EQ(prefetch->pending(), std::vector<std::string>{}) << "pictures on the menu's list that are never read";
    prefetch.reset();

    // Every pass under its class name, each its own object.
    std::vector<std::weak_ptr<Renderer>> passes;
    for (const char* name : TorunaStateManager::kRendererNames) {
        std::shared_ptr<Renderer> pass = manager->getRenderer(name);
        ASSERT_NE(pass, nullptr) << name;
        for (const auto& other : passes)
            EXPECT_NE(other.lock(), pass) << name << " registered twice";
        passes.push_back(pass);
    }
    auto menu = std::dynamic_pointer_cast<TorunaStateMainMenu>(manager->getState("StateMainMenu"));
    auto game = std::dynamic_pointer_cast<TorunaStateGame>(manager->getState("StateGame"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(game, nullptr);
    std::shared_ptr<Scene> firstScene = manager->getScene("SceneGame");
    ASSERT_NE(std::dynamic_pointer_cast<SceneGame>(firstScene), nullptr);
    EXPECT_EQ(firstScene->getCamera()->getWidth(), kWindowWidth) << "the scene's camera has the screen's size";

    // The main menu is current, on its main screen, and draws its frames.
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_EQ(menu->currentScreen(), menu->mMainScreen);
    EXPECT_FALSE(menu->mResumeGameButton->mVisible);
    for (int frame = 0; frame < 3; ++frame)
        manager->update(1.0f / 30.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a menu frame";
    EXPECT_GT(saveWindowColours("assembled-menu"), 8) << "the sky and the menu's texts show";
    // The menu read only its own pictures; the run's wait, and they are what
    // a start decodes ahead.
    EXPECT_EQ(pictureTextures(false), sorted(TorunaStateManager::menuPictures()))
        << "pictures read before the menu that it does not need";
    const std::vector<std::string> runPictures = Kit::OpenGL::PendingPictures::files();
    EXPECT_EQ(sorted(runPictures), pictureTextures(true));
    for (const char* picture : {"ship.png", "LaneColor.png", "Asteroid5Diffuse.png", "StargateNormal.png", "flare.png",
                                "particle1.png"})
        EXPECT_NE(std::find(runPictures.begin(), runPictures.end(), picture), runPictures.end()) << picture;

    // A demo run on a fresh scene, advancing without GL errors.
    manager->restartGame(true, false, true);
    EXPECT_EQ(manager->getCurrentState(), game);
    EXPECT_TRUE(game->mDemoMode);
    auto scene = std::dynamic_pointer_cast<SceneGame>(manager->getScene("SceneGame"));
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene, firstScene) << "each run has a scene of its own";
    firstScene.reset();
    EXPECT_EQ(game->getScene(), scene);
    EXPECT_EQ(Kit::OpenGL::PendingPictures::files(), std::vector<std::string>{}) << "pictures left for the first frame";
    EXPECT_EQ(pictureTextures(true), std::vector<std::string>{});
    const float startTime = scene->mTime;
    // The run's first frame already shows the race: the lanes fill the lower
    // part of the picture, not a black screen behind "Go for it!".
    manager->update(1.0f / 30.0f);
    EXPECT_GT(litShare(WindowPicture::save(TORUNA_ARTIFACTS_DIR, "assembled-demo-first-frame", kWindowWidth, kWindowHeight),
                       0.6f, 0.95f),
              0.4f)
        << "the first frame of a run shows no race";
    for (int frame = 1; frame < 10; ++frame)
        manager->update(1.0f / 30.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a frame of the demo";
    EXPECT_GT(scene->mTime, startTime + 0.3f) << "the demo advances";
    EXPECT_GT(saveWindowColours("assembled-demo"), 8);
    for (const std::string& picture : pictureTextures(false))
        EXPECT_TRUE(std::find(runPictures.begin(), runPictures.end(), picture) != runPictures.end() ||
                    std::find(TorunaStateManager::menuPictures().begin(), TorunaStateManager::menuPictures().end(),
                              picture) != TorunaStateManager::menuPictures().end())
            << picture << ": read in a run without being decoded ahead at its start";

    // A window minimised to nothing changes neither the pool nor the camera.
    setScreenSize(0, 0);
    manager->resizeDeferredTextures();
    setScreenSize(kWindowWidth, kWindowHeight);
    EXPECT_EQ(poolTexture("DeferredTexture2")->getWidth(), kWindowWidth);
    EXPECT_EQ(scene->getCamera()->getWidth(), kWindowWidth);
    // The size the pool has already, as the window reports it when it starts:
    // nothing is re-allocated, cleared or drawn.
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, poolTexture("DeferredTexture2")->getTarget(),
                               poolTexture("DeferredTexture2")->getObjectName(), 0);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        manager->resizeDeferredTextures();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        std::uint8_t pixel[4] = {};
        glReadPixels(kWindowWidth / 2, kWindowHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(pixel[0], 51, 1);
        EXPECT_NEAR(pixel[1], 102, 1);
        EXPECT_NEAR(pixel[2], 153, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // A real change of size: the pool, the camera and the game's passes follow.
    setScreenSize(kWindowWidth / 2, kWindowHeight / 2);
    manager->resizeDeferredTextures();
    for (const char* name : FullscreenTexturePool::kNames) {
        EXPECT_EQ(poolTexture(name)->getWidth(), kWindowWidth / 2) << name;
        EXPECT_EQ(poolTexture(name)->getHeight(), kWindowHeight / 2) << name;
    }
    EXPECT_EQ(scene->getCamera()->getWidth(), kWindowWidth / 2);
    manager->update(1.0f / 30.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "resizing during a run";
    setScreenSize(kWindowWidth, kWindowHeight);
    manager->resizeDeferredTextures();

    // Any key ends the demo: back in the menu, on its main screen, with no
    // run to resume.
    keyboard->setKeyPressed(KEY_SPACE);
    manager->update(1.0f / 30.0f);
    keyboard->setKeyReleased(KEY_SPACE);
    EXPECT_EQ(manager->getCurrentState(), menu);
    EXPECT_EQ(menu->currentScreen(), menu->mMainScreen);
    EXPECT_FALSE(menu->mResumeGameButton->mVisible);
    manager->update(1.0f / 30.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a menu frame after the demo";
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(restarts, 0);

    // Teardown with the context current, as the window does it: every state,
    // scene and pass goes, and with the kit's caches and the profiler's
    // queries no OpenGL object of the game stays behind.
    std::vector<GLuint> textures;
    for (const char* name : FullscreenTexturePool::kNames)
        textures.push_back(poolTexture(name)->getObjectName());
    const auto& background =
        std::static_pointer_cast<RendererGame>(manager->getRenderer("RendererGame"))->mClearMainMenuProgram;
    ASSERT_NE(background, nullptr);
    const GLuint program = background->getShaderProgram()->getObjectName();
    std::weak_ptr<State> menuGone = menu, gameGone = game;
    std::weak_ptr<Scene> sceneGone = scene;
    menu.reset();
    game.reset();
    scene.reset();
    manager.reset();
    Kit::releaseCachedObjects();
    GPUProfiler::clearAll();
    EXPECT_TRUE(menuGone.expired());
    EXPECT_TRUE(gameGone.expired());
    EXPECT_TRUE(sceneGone.expired());
    for (std::size_t i = 0; i < passes.size(); ++i)
        EXPECT_TRUE(passes[i].expired()) << TorunaStateManager::kRendererNames[i];
    for (std::size_t i = 0; i < textures.size(); ++i)
        EXPECT_FALSE(glIsTexture(textures[i])) << FullscreenTexturePool::kNames[i];
    EXPECT_FALSE(glIsProgram(program)) << "the menu background's program";
    // Objects deleted while bound live on until unbound: nothing is bound now.
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        for (GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE, GL_TEXTURE_CUBE_MAP})
            glBindTexture(target, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    std::vector<std::string> left;
    for (const std::string& object : liveObjects())
        if (std::find(before.begin(), before.end(), object) == before.end())
            left.push_back(object);
    std::string names;
    for (const std::string& object : left)
        names += object + "; ";
    EXPECT_TRUE(left.empty()) << left.size() << " objects left: " << names;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the teardown";
}
