#include "Keyboard.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "MainGLFWWindow.h"
#include "Mouse.h"
#include "Settings/AttributeManager.h"
#include "Settings/Enum.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"

#include "../StateSystem/NullStateManager.h"
#include "CapturedStdout.h"
#include "GLTestEnvironment.h"

#include <GL/glx.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts the OpenGL deletions made with and without a current context. GLEW's
// entry points are plain function pointers, so the test puts its own in front.
namespace DeleteWatch {

int withContext = 0;
int withoutContext = 0;
PFNGLDELETEPROGRAMPROC realDeleteProgram = nullptr;
PFNGLDELETEVERTEXARRAYSPROC realDeleteVertexArrays = nullptr;
PFNGLDELETEBUFFERSPROC realDeleteBuffers = nullptr;

bool note()
{
    const bool current = glXGetCurrentContext() != nullptr;
    ++(current ? withContext : withoutContext);
    return current;
}

void APIENTRY deleteProgram(GLuint program)
{
    if (note())
        realDeleteProgram(program);
}

void APIENTRY deleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    if (note())
        realDeleteVertexArrays(n, arrays);
}

void APIENTRY deleteBuffers(GLsizei n, const GLuint* buffers)
{
    if (note())
        realDeleteBuffers(n, buffers);
}

// After the window has loaded the entry points.
void install()
{
    realDeleteProgram = __glewDeleteProgram;
    realDeleteVertexArrays = __glewDeleteVertexArrays;
    realDeleteBuffers = __glewDeleteBuffers;
    __glewDeleteProgram = &deleteProgram;
    __glewDeleteVertexArrays = &deleteVertexArrays;
    __glewDeleteBuffers = &deleteBuffers;
}

} // namespace DeleteWatch

} // namespace

// The real window on the test display; every test runs in a process of its own.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = MainGLFWWindow::instance();
        ASSERT_FALSE(window->failed());
    }
    void TearDown() override { MainGLFWWindow::destroyInstance(); }

    void press(int key) { window->keyInterpreter(key, 0, GLFW_PRESS); }
    void release(int key) { window->keyInterpreter(key, 0, GLFW_RELEASE); }
    char lastChar() { return AttributeManager::get<char>("LastPressedChar")->value; }
    bool hasChar() { return AttributeManager::get<bool>("HasPressedChar")->value; }

    MainGLFWWindow* window = nullptr;
};

TEST_F(WindowTest, OpensWithTheDisplaySettingsAndTheGameBuilt)
{
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenWidth"), 640u);
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenHeight"), 480u);
    EXPECT_TRUE(window->running);
    EXPECT_FALSE(window->quitRequested);
    ASSERT_NE(window->getStateManager(), nullptr);
    EXPECT_NE(window->getStateManager()->getCurrentState(), nullptr);

    auto resolution = Settings<Resolution>::the()->getSetting("Resolution");
    const Resolution value = Settings<Resolution>::the()->get("Resolution");
    EXPECT_EQ(value.width, 640u);
    EXPECT_EQ(value.height, 480u);
    auto options = std::dynamic_pointer_cast<Enum<Resolution>>(resolution->descriptorAttribute->value);
    ASSERT_NE(options, nullptr);
    ASSERT_FALSE(options->items.empty());
    EXPECT_EQ(options->items.back().first, "Current");
    EXPECT_EQ(options->items.back().second,
              (Resolution{640, 480, value.redBits, value.greenBits, 2}));
    EXPECT_LE(options->items.size(), 201u);

    auto fullscreen = Settings<bool>::the()->getSetting("GFX_FULLSCREEN");
    auto onOff = std::dynamic_pointer_cast<Enum<bool>>(fullscreen->descriptorAttribute->value);
    ASSERT_NE(onOff, nullptr);
    ASSERT_EQ(onOff->items.size(), 2u);
    EXPECT_EQ(onOff->items[0], (std::pair<std::string, bool>("Off", false)));
    EXPECT_EQ(onOff->items[1], (std::pair<std::string, bool>("On", true)));
}

TEST_F(WindowTest, CharacterKeysFeedNameEntryAndLogicalKeysTheKeyboard)
{
    Settings<bool>::the()->set("MODES_DEBUG_ACTIVE", false);
    press(GLFW_KEY_C);
    EXPECT_EQ(lastChar(), 'C');
    EXPECT_TRUE(hasChar());
    EXPECT_FALSE(window->fixedStepMode) << "C toggles only in debug mode";
    release(GLFW_KEY_C);
    EXPECT_TRUE(hasChar()) << "a letter typed between two frames waits for the name entry";
    EXPECT_EQ(lastChar(), 'C');

    press(GLFW_KEY_5);
    EXPECT_EQ(lastChar(), '5');
    EXPECT_TRUE(hasChar());
    EXPECT_FALSE(window->keyboard->isSomeKeyPressed());
    press(GLFW_KEY_LEFT_SHIFT);
    EXPECT_TRUE(hasChar()) << "another key leaves the typed character for the name entry";
    EXPECT_EQ(lastChar(), '5');

    press(GLFW_KEY_SPACE);
    EXPECT_EQ(lastChar(), ' ');
    EXPECT_TRUE(window->keyboard->isKeyJustPressed(KEY_SPACE));

    press(GLFW_KEY_K);
    EXPECT_TRUE(window->keyboard->isKeyPressed(KEY_K));
    release(GLFW_KEY_K);
    release(GLFW_KEY_SPACE);
    EXPECT_TRUE(window->keyboard->isKeyJustPressed(KEY_K)) << "a tap between two frames is seen in the next";
    window->keyboard->updateToPressedUnchanged();
    EXPECT_FALSE(window->keyboard->isSomeKeyPressed());

    press(GLFW_KEY_ENTER);
    EXPECT_TRUE(window->keyboard->isKeyJustPressed(KEY_ENTER));
    EXPECT_FALSE(window->keyboard->isKeyPressed(KEY_ESCAPE));
    window->keyInterpreter(GLFW_KEY_ENTER, 0, GLFW_REPEAT);
    window->keyboard->updateToPressedUnchanged();
    EXPECT_FALSE(window->keyboard->isKeyJustPressed(KEY_ENTER)) << "repeats do nothing";

    // Letters typed faster than the frames come are kept in order until the
    // name entry takes them; once it has, the next letter starts afresh.
    const auto pending = [] { return AttributeManager::get<std::string>("PressedChars")->value; };
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    press(GLFW_KEY_A);
    press(GLFW_KEY_B);
    release(GLFW_KEY_A);
    press(GLFW_KEY_7);
    EXPECT_EQ(pending(), "AB7");
    EXPECT_EQ(lastChar(), '7');
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    press(GLFW_KEY_Z);
    EXPECT_EQ(pending(), "Z");
    for (int i = 0; i < 40; ++i)
        press(GLFW_KEY_Q);
    EXPECT_EQ(pending().size(), 16u) << "a held-down flight's letters are bounded";
    EXPECT_EQ(pending().back(), 'Q');

    // A letter with Ctrl or Alt held is a shortcut, not part of the name.
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    window->keyInterpreter(GLFW_KEY_V, 0, GLFW_PRESS, GLFW_MOD_CONTROL);
    window->keyInterpreter(GLFW_KEY_A, 0, GLFW_PRESS, GLFW_MOD_ALT);
    EXPECT_FALSE(hasChar());
    window->keyInterpreter(GLFW_KEY_A, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
    EXPECT_EQ(pending(), "A");

    Settings<bool>::the()->set("MODES_DEBUG_ACTIVE", true);
    press(GLFW_KEY_C);
    EXPECT_TRUE(window->fixedStepMode);
    press(GLFW_KEY_C);
    EXPECT_FALSE(window->fixedStepMode);
}

TEST_F(WindowTest, MouseButtonsAndCapturedMovement)
{
    window->mouseButtonInterpreter(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    EXPECT_TRUE(window->mouse->isButtonJustPressed(MOUSE_RIGHT));
    window->mouseButtonInterpreter(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
    EXPECT_TRUE(window->mouse->isButtonPressed(MOUSE_MIDDLE));
    window->mouseButtonInterpreter(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE);
    EXPECT_TRUE(window->mouse->isButtonJustPressed(MOUSE_MIDDLE)) << "a click between two frames is seen in the next";
    window->mouse->updateToPressedUnchanged();
    EXPECT_FALSE(window->mouse->isButtonPressed(MOUSE_MIDDLE));

    // Captured while a button is down: only the first movement of a frame counts.
    window->lastMouseX = 100;
    window->lastMouseY = 100;
    window->mouse->setRelativeMovement(0, 0);
    window->mousePosInterpreter(110, 95);
    window->mousePosInterpreter(150, 150);
    int dx = 0, dy = 0;
    window->mouse->getRelativeMovement(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -5);
    int x = 0, y = 0;
    window->mouse->getPosition(x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 150);
}

TEST_F(WindowTest, FramesRunUntilCloseThenNothingHappens)
{
    for (int i = 0; i < 3; ++i)
        window->paintGL();
    EXPECT_LE(window->frameSeconds, 0.1f);
    window->fixedStepMode = true;
    window->paintGL();
    EXPECT_EQ(window->frameSeconds, 0.04f);

    EXPECT_EQ(window->closefunction(), 0);
    EXPECT_TRUE(window->quitRequested);
    EXPECT_FALSE(window->running);
    window->resizeGL(100, 50);
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenWidth"), 640u);
    window->frameSeconds = -1.0f;
    window->paintGL();
    EXPECT_EQ(window->frameSeconds, -1.0f);
}

TEST_F(WindowTest, ResizeStoresTheNewSize)
{
    window->resizeGL(800, 600);
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenWidth"), 800u);
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenHeight"), 600u);
}

namespace {

// Notes the size at which the window asks for the screen-sized textures.
class ResizeCountingStateManager : public NullStateManager
{
public:
    using NullStateManager::NullStateManager;
    void resizeDeferredTextures() override
    {
        sizes.emplace_back(Settings<unsigned int>::the()->get("GFX_ScreenWidth"),
                           Settings<unsigned int>::the()->get("GFX_ScreenHeight"));
    }
    std::vector<std::pair<unsigned, unsigned>> sizes;
};

} // namespace

TEST_F(WindowTest, ABurstOfResizesReallocatesTheTexturesOnceAtTheNextFrame)
{
    window->paintGL();
    auto counting = std::make_unique<ResizeCountingStateManager>(window->keyboard, window->mouse);
    ResizeCountingStateManager* manager = counting.get();
    window->stateManager = std::move(counting);

    // A window dragged to size: many sizes between two frames.
    for (int i = 0; i < 200; ++i)
        window->resizeGL(300 + i, 200 + i / 2);
    EXPECT_TRUE(manager->sizes.empty()) << "every size re-allocated the textures at once";
    window->paintGL();
    using Sizes = std::vector<std::pair<unsigned, unsigned>>;
    EXPECT_EQ(manager->sizes, (Sizes{{499u, 299u}})) << "once, at the latest size";
    window->paintGL();
    EXPECT_EQ(manager->sizes.size(), 1u) << "a frame without a new size re-allocates nothing";

    window->resizeGL(640, 480);
    window->resizeGL(800, 600);
    window->paintGL();
    EXPECT_EQ(manager->sizes, (Sizes{{499u, 299u}, {800u, 600u}}));

    // A size reported after the quit is dropped with the frames.
    window->resizeGL(1024, 768);
    window->closefunction();
    window->paintGL();
    EXPECT_EQ(manager->sizes.size(), 2u);
}

// The real window started in a copy of the game's data (the game writes the
// models' tangent files beside them), so the loading screen, the whole game
// and what the test asks for are loaded.
class WindowWithDataTest : public WindowTest
{
protected:
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(TestSupport::copyGameData("window-data"));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        std::filesystem::current_path(mPrevious);
    }
    std::filesystem::path mPrevious;
};

TEST_F(WindowWithDataTest, ShutDownReleasesEveryCachedOpenGLObjectWhileTheContextIsCurrent)
{
    using namespace Kit::OpenGL;
    using namespace Kit::Resource;
    // The loading screen's program is cached; a model and a picture join it.
    auto programs = MultiFileManager<ShaderProgram>::the();
    ASSERT_GE(programs->size(), 1u);
    std::vector<std::weak_ptr<const void>> held;
    for (const auto& [name, entry] : *programs)
        held.push_back(entry.resource);
    held.push_back(FileManager<VertexArrayObject>::the()->get(VertexArrayObjectControlFile("Quad.obj")));
    held.push_back(FileManager<Texture>::the()->get(TextureControlFile("loadingScreen.png")));
    for (const auto& object : held)
        ASSERT_FALSE(object.expired());

    bool contextAtRelease = false;
    ReleaseRegistry::add("window test probe",
                         [&contextAtRelease] { contextAtRelease = glXGetCurrentContext() != nullptr; });
    DeleteWatch::install();
    MainGLFWWindow::destroyInstance();
    window = nullptr;
    ReleaseRegistry::remove("window test probe");

    EXPECT_TRUE(contextAtRelease) << "released after the context was gone";
    for (const auto& object : held)
        EXPECT_TRUE(object.expired()) << "still held after the window system shut down";
    EXPECT_EQ(programs->size(), 0u);
    EXPECT_GT(DeleteWatch::withContext, 0);

    // What the end of the program finds in the caches: nothing left to delete.
    ReleaseRegistry::releaseAll();
    programs.reset();
    EXPECT_EQ(DeleteWatch::withoutContext, 0);
}

TEST_F(WindowTest, EachFrameRunsWhatOtherThreadsPosted)
{
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    std::vector<int> order;
    std::thread worker([&order] {
        for (int i = 0; i < 3; ++i)
            MainThreadQueue::post([&order, i] { order.push_back(i); });
        MainThreadQueue::postSet<bool>("HasPressedChar", true);
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "posted work runs on the main thread, in a frame";
    window->paintGL();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(hasChar());

    // What a task posts in turn arrives with a later frame.
    MainThreadQueue::post([&order] {
        order.push_back(3);
        MainThreadQueue::post([&order] { order.push_back(4); });
    });
    window->paintGL();
    window->paintGL();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(WindowTest, FixedStepFramesLastAtLeastTheirStep)
{
    // Each fixed-step frame counts 0.04 s of game time, so it must take at
    // least 40 ms of real time, or the game runs faster than the clock.
    Settings<bool>::the()->set("MODES_DEBUG_ACTIVE", true);
    press(GLFW_KEY_C);
    ASSERT_TRUE(window->fixedStepMode);
    window->paintGL();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        window->paintGL();
        EXPECT_EQ(window->frameSeconds, 0.04f);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Ten steps of 40 ms, less what the first frame did after its clock started.
    EXPECT_GE(elapsed, std::chrono::milliseconds(kFrames * 40 - 30));
}

TEST(WindowStart, TheLoadingScreenIsLoadedOnce)
{
    // Started outside the data folder: the picture is missing, and says so
    // once. The quad is missing too (every pass of the game asks for it).
    TestSupport::CapturedStdout out;
    MainGLFWWindow* window = MainGLFWWindow::instance();
    ASSERT_FALSE(window->failed());
    window->paintGL();
    MainGLFWWindow::destroyInstance();
    EXPECT_EQ(out.count("Loading image Texture/loadingScreen.png has failed!"), 1) << out.text();
    EXPECT_GE(out.count("Failed to open file: Geometry/Quad.obj"), 1) << out.text();
}
