// Opening and closing the main window, its OpenGL context and the loading screen.
#include "MainGLFWWindow.h"

#include "GPUProfiler.h"
#include "Keyboard.h"
#include "Kit/Kit.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Utils/Log.h"
#include "LoadingScreen.h"
#include "MemInfo.h"
#include "Mouse.h"
#include "StartupTrace.h"
#include "Settings/Enum.h"
#include "Settings/Settings.h"
#include "StateSystem/TorunaStateManager.h"
#include "VideoModeList.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <vector>

// Holds the single window. instance() creates it, and destroyInstance() resets it, which runs the
// destructor and with it shutDownGL().
std::unique_ptr<MainGLFWWindow> MainGLFWWindow::sInstance;

namespace {

// Set only after glfwInit succeeds, so shutDownGL calls glfwTerminate only when the window system
// was started, and at most once.
bool glfwStarted = false;

void logGlfwError(int code, const char* description)
{
    Kit::Utils::error() << "GLFW error " << code << ": " << (description ? description : "")
                        << std::endl;
}

Resolution desktopMode()
{
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a primary monitor or its video mode, this falls back to 640x480 with 8 bits per
    // colour channel; both callers use only the colour bits.
    if (!mode)
        return {640, 480, 8, 8, 8};
    return {static_cast<std::uint32_t>(mode->width), static_cast<std::uint32_t>(mode->height),
            static_cast<std::uint32_t>(mode->redBits), static_cast<std::uint32_t>(mode->greenBits),
            static_cast<std::uint32_t>(mode->blueBits)};
}

GLFWwindow* openWindow(const Resolution& mode, bool fullscreen)
{
    // The colour bits come from the chosen mode, and alpha, depth and stencil sizes are fixed.
    // These hints add to the context hints initGLFW set after glfwDefaultWindowHints, so they must
    // come after that reset.
    glfwWindowHint(GLFW_RED_BITS, static_cast<int>(mode.redBits));
    glfwWindowHint(GLFW_GREEN_BITS, static_cast<int>(mode.greenBits));
    glfwWindowHint(GLFW_BLUE_BITS, static_cast<int>(mode.blueBits));
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // A monitor makes the window full screen at the mode's size; nullptr opens an ordinary window.
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    return glfwCreateWindow(static_cast<int>(mode.width), static_cast<int>(mode.height), "TORUNA",
                            monitor, nullptr);
}

} // namespace

MainGLFWWindow* MainGLFWWindow::instance()
{
    if (!sInstance)
        sInstance.reset(new MainGLFWWindow());
    return sInstance.get();
}

void MainGLFWWindow::destroyInstance()
{
    sInstance.reset();
}

MainGLFWWindow::MainGLFWWindow()
{
    // The input devices are made before initializeGL because the state manager built below shares
    // them. On failure no state manager is built, so getStateManager() returns null.
    keyboard = std::make_shared<Keyboard>();
    mouse = std::make_shared<Mouse>();
    initializeGL();
    if (mFailed) {
        quitRequested = true;
        running = false;
        return;
    }
    ShellControl shell;
    shell.quit = [this] { closefunction(); };
    // Restart only clears running and leaves quitRequested false, which is what sets it apart from
    // quit.
    shell.restart = [this] { running = false; };
    stateManager = std::make_unique<TorunaStateManager>(keyboard, mouse, std::move(shell));
    // Runs only after the state manager is built, since its construction is what takes the
    // prefetched pictures, so the figures logged are final.
    endPicturePrefetch();
    // The loading picture was shown once, while all of the above was made; its
    // texture (a screen-sized picture) is not wanted again.
    mLoadingScreen.reset();
}

void MainGLFWWindow::endPicturePrefetch()
{
    if (!mPicturePrefetch)
        return;
    const Kit::OpenGL::PicturePrefetch::Statistics figures = mPicturePrefetch->statistics();
    Kit::Utils::debug() << "Start-up: " << figures.taken << " of " << figures.requested
                        << " pictures decoded ahead, " << figures.takenBeforeDecoding << " wanted before their turn"
                        << std::endl;
    for (const std::string& path : figures.missed)
        Kit::Utils::debug() << "Start-up: the picture " << path << " was not decoded ahead" << std::endl;
    for (const std::string& path : mPicturePrefetch->pending())
        Kit::Utils::debug() << "Start-up: the picture " << path << " was decoded ahead for nothing" << std::endl;
    // Reset only after pending() was read, since that list comes from the prefetch object itself.
    mPicturePrefetch.reset();
}

MainGLFWWindow::~MainGLFWWindow()
{
    // A window destroyed without a quit marks itself quit first, so resizeGL and paintGL, which
    // check quitRequested, do nothing during teardown.
    if (!quitRequested)
        closefunction();
    shutDownGL();
    mouse.reset();
    keyboard.reset();
}

void MainGLFWWindow::shutDownGL()
{
    // Every OpenGL object goes while the context is still current: the states
    // with what they own, then everything the kit and the layers above it
    // cache, the profiler's queries and the default vertex array. The window
    // system shuts down last, once.
    if (mWindow)
        glfwMakeContextCurrent(mWindow);
    // The state manager goes whether or not a window exists, so its OpenGL objects are freed while
    // the context made current above is still alive.
    stateManager.reset();
    if (mWindow) {
        mLoadingScreen.reset();
        Kit::releaseCachedObjects();
        GPUProfiler::clearAll();
        mDefaultVertexArray.reset();
        // The window, and its context with it, goes only after every object that lived in that
        // context.
        glfwDestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (glfwStarted) {
        glfwTerminate();
        glfwStarted = false;
    }
}

void MainGLFWWindow::initializeGL()
{
    if (!initGLFW()) {
        mFailed = true;
        return;
    }
    StartupTrace::mark("window open");
    // Kit::init runs in the context that initGLFW made current; the message names version 3.2
    // because that is what initGLFW asks for.
    if (!Kit::init()) {
        Kit::Utils::error() << "Could not start OpenGL 3.2 in the window." << std::endl;
        mFailed = true;
        return;
    }
    // One vertex array bound from the start, for draws that bring none of their own.
    mDefaultVertexArray = std::make_shared<Kit::OpenGL::VertexArrayObject>(GL_TRIANGLES);
    mDefaultVertexArray->bind();
    StartupTrace::mark("graphics kit ready");

    int width = 0, height = 0;
    // The size is read back from the opened window rather than taken from the mode, and stored
    // before the state manager is built.
    glfwGetWindowSize(mWindow, &width, &height);
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", static_cast<unsigned>(width));
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", static_cast<unsigned>(height));

    if (!MemInfo::instance)
        MemInfo::instance = std::make_unique<MemInfo>();

    frameTimer.start();
    fpsTimer.start();

    // The default framebuffer is cleared to black before the loading picture is drawn on it and
    // swapped to the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Takes over the future started in initGLFW, whose picture was being read while the window and
    // context were made.
    mLoadingScreen = std::make_shared<LoadingScreen>(std::move(mLoadingPicture));
    StartupTrace::mark("loading picture loaded");
    mLoadingScreen->draw(width, height);
    glfwSwapBuffers(mWindow);
    StartupTrace::mark("loading picture shown");
}

bool MainGLFWWindow::initGLFW()
{
    glfwSetErrorCallback(&logGlfwError);
    // The error callback is set before glfwInit so that errors during start-up are logged too.
    if (glfwInit() != GLFW_TRUE) {
        // Without the window system (no display) there is nothing to open.
        Kit::Utils::debug() << "Could not initialize glfw" << std::endl;
    } else {
        glfwStarted = true;
        StartupTrace::mark("window system ready");
        // Decoded while the window and its OpenGL context are made.
        mLoadingPicture = LoadingScreen::readPicture();
        if (!TorunaStateManager::menuPictures().empty()) {
            mPicturePrefetch = std::make_unique<Kit::OpenGL::PicturePrefetch>();
            mPicturePrefetch->request(TorunaStateManager::menuPictures());
        }
        glfwDefaultWindowHints();
        // Asks for a 3.2 core, forward-compatible context; openWindow adds the colour, depth and
        // stencil hints.
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        // Must run before openConfiguredWindow: it registers the Resolution and GFX_FULLSCREEN
        // settings that function reads, and it fills mLargestMode.
        readSupportedResolutions();
        mWindow = openConfiguredWindow();
    }
    // Reached both when glfwInit failed, leaving mWindow null, and when no window could be opened.
    if (!mWindow) {
        Kit::Utils::error() << "Could not open a GLFW window - "
                            << "requested OpenGL: " << 32 << std::endl;
        return false;
    }
    glfwMakeContextCurrent(mWindow);
    // The user pointer is how the static GLFW callbacks find this object again.
    glfwSetWindowUserPointer(mWindow, this);
    glfwSetWindowTitle(mWindow, "TORUNA");
    return true;
}

GLFWwindow* MainGLFWWindow::openConfiguredWindow()
{
    const Resolution stored = Settings<Resolution>::the()->get("Resolution");
    const bool fullscreen = Settings<bool>::the()->get("GFX_FULLSCREEN");
    const Resolution desktop = desktopMode();
    const Resolution fallback{640, 480, desktop.redBits, desktop.greenBits, desktop.blueBits};

    std::string problem;
    // usable() returns the mode to open and fills problem when the stored mode is rejected. In
    // that case the returned mode is written back to the setting.
    const Resolution mode = VideoModeList::usable(stored, fallback, mLargestMode, problem);
    if (!problem.empty()) {
        Kit::Utils::warning() << "MainGLFWWindow: the setting Resolution holds an unusable "
                              << problem << "; opening " << mode.width << "x" << mode.height
                              << " instead." << std::endl;
        Settings<Resolution>::the()->set("Resolution", mode);
    }

    GLFWwindow* window = openWindow(mode, fullscreen);
    // The windowed 640x480 retry happens only when it differs from the first attempt. For example,
    // a failed windowed 640x480 is not tried twice, but a failed full-screen 640x480 is retried in
    // a window.
    if (!window && (fullscreen || !(mode == fallback))) {
        Kit::Utils::warning() << "MainGLFWWindow: could not open a window of " << mode.width << "x"
                              << mode.height << (fullscreen ? " in full screen" : "") << "; trying "
                              << fallback.width << "x" << fallback.height << " in a window."
                              << std::endl;
        window = openWindow(fallback, false);
    }
    return window;
}

void MainGLFWWindow::readSupportedResolutions()
{
    std::vector<Resolution> modes;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    int count = 0;
    const GLFWvidmode* list = monitor ? glfwGetVideoModes(monitor, &count) : nullptr;
    // The loop tests list on every pass, so a missing monitor or mode list simply leaves modes
    // empty.
    for (int i = 0; list && i < count; ++i)
        modes.push_back({static_cast<std::uint32_t>(list[i].width),
                         static_cast<std::uint32_t>(list[i].height),
                         static_cast<std::uint32_t>(list[i].redBits),
                         static_cast<std::uint32_t>(list[i].greenBits),
                         static_cast<std::uint32_t>(list[i].blueBits)});
    auto options = VideoModeList::options(modes);
    mLargestMode = VideoModeList::largest(modes);

    const Resolution desktop = desktopMode();
    // The default, 640x480 at the desktop's colour depths, matches the fallback
    // openConfiguredWindow builds.
    Settings<Resolution>::the()->registerSetting(
        "Resolution", {640, 480, desktop.redBits, desktop.greenBits, desktop.blueBits}, options);
    // The same list the setting now describes itself with.
    options->add("Current", {640, 480, desktop.redBits, desktop.greenBits, 2});

    auto onOff = std::make_shared<Enum<bool>>();
    onOff->add("Off", false);
    onOff->add("On", true);
    // Windowed mode is the default.
    Settings<bool>::the()->registerSetting("GFX_FULLSCREEN", false, onOff);
}
