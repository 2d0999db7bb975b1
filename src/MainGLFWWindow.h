#pragma once

#include "FrameReport.h"
#include "FrameStopwatch.h"
#include "LoadingScreen.h"
#include "Settings/Resolution.h"

#include "Kit/OpenGL/PicturePrefetch.h"

#include <future>
#include <memory>

struct GLFWwindow;
class Keyboard;
class Mouse;
class StateManager;

namespace Kit::OpenGL {
class VertexArrayObject;
}

// The single application window with its OpenGL 3.2 context, and the frame
// driver: each paintGL() is one frame (hot reload of data files, frame rate,
// frame time, the state manager's update, buffer swap, window events).
//
// Construction opens the window in the configured display mode, registers the
// display settings, starts the graphics kit, shows the loading screen and then
// builds the game's state manager. When no window can be opened (no display,
// no OpenGL 3.2) the error is logged, failed() is true and running is false.
class MainGLFWWindow
{
public:
    // The single window, created on the first call.
    static MainGLFWWindow* instance();
    // Destroys the single window (the state manager, every OpenGL object and
    // the window system go with it).
    static void destroyInstance();

    virtual ~MainGLFWWindow();

    MainGLFWWindow(const MainGLFWWindow&) = delete;
    MainGLFWWindow& operator=(const MainGLFWWindow&) = delete;

    void paintGL();
    void setFPSToWindowTitle();
    // Stores the new size in GFX_ScreenWidth and GFX_ScreenHeight and moves the
    // cursor anchor; the screen-sized textures follow once, at the next frame.
    void resizeGL(int width, int height);
    // mods: GLFW's modifier bits; a key with Ctrl or Alt held types no character.
    void keyInterpreter(int key, int scancode, int action, int mods = 0);
    void mouseButtonInterpreter(int button, int action);
    void mousePosInterpreter(int x, int y);
    void mouseWheelInterpreter(int position);
    // Ends the main loop without a restart: sets the quit flag and clears
    // running. The window system shuts down when the window is destroyed.
    int closefunction();
    void calculateElapsedTime();

    bool failed() const { return mFailed; }
    StateManager* getStateManager() const { return stateManager.get(); }

    // The frame time passed to the state manager for a frame of that many
    // milliseconds: at most 0.1 s; in the fixed-step mode always 0.04 s, and
    // sleepMicroseconds says how long to sleep first to make the frame 40 ms.
    static float frameTime(long long milliseconds, bool fixedStep, unsigned& sleepMicroseconds);
    // The frame rate for frameCount frames in that many milliseconds, rounded.
    static int framesPerSecond(int frameCount, long long milliseconds);

    int lastMouseX = 0;
    int lastMouseY = 0;
    FrameStopwatch frameTimer;
    FrameStopwatch fpsTimer;
    float frameSeconds = 0.0f;
    bool fixedStepMode = false;
    bool running = true;
    bool quitRequested = false;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<Mouse> mouse;
    std::unique_ptr<StateManager> stateManager;

private:
    MainGLFWWindow();

    void initializeGL();
    void endPicturePrefetch();
    bool initGLFW();
    void readSupportedResolutions();
    GLFWwindow* openConfiguredWindow();
    void installCallbacks();
    void frame();
    void shutDownGL();

    static void resizecallback(GLFWwindow* window, int width, int height);
    static void closecallback(GLFWwindow* window);
    static void keycallback(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void rendercallback(GLFWwindow* window);
    static void mousewheelcallback(GLFWwindow* window, double dx, double dy);
    static void mousebuttoncallback(GLFWwindow* window, int button, int action, int mods);
    static void mousepositioncallback(GLFWwindow* window, double x, double y);

    static std::unique_ptr<MainGLFWWindow> sInstance;

    GLFWwindow* mWindow = nullptr;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mDefaultVertexArray;
    // Loaded once, shown at the start and by the states that show it.
    std::shared_ptr<LoadingScreen> mLoadingScreen;
    // The loading picture while a worker thread reads it.
    std::future<LoadingScreen::Picture> mLoadingPicture;
    // The pictures the game's construction loads, decoded ahead on worker
    // threads from before the window opens until the game is built.
    std::unique_ptr<Kit::OpenGL::PicturePrefetch> mPicturePrefetch;
    Resolution mLargestMode; // of the monitor's modes; 0 x 0 when it reports none
    bool mFailed = false;
    bool mFirstFrame = true;
    bool mFrameShown = false;
    // The state after whose first frame the heaps were last handed back: a
    // state change (a run made, the menu back) frees what loading it used.
    const void* mSettledState = nullptr;
    // With -debug, how many frames were drawn and what state each began.
    FrameReport mFrameReport;
    bool mCallbacksInstalled = false;
    bool mRefreshRequested = false;
    // The window changed size since the last frame: the next frame re-allocates
    // the screen-sized textures at the size stored last.
    bool mTexturesResizePending = false;
    int mFrameCount = 0;
};
