// The frame driver and the window-system callbacks of the main window.
#include "MainGLFWWindow.h"

#include "KeyMap.h"
#include "HeapPolicy.h"
#include "Keyboard.h"
#include "Kit/Kit.h"
#include "Mouse.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"
#include "StartupTrace.h"
#include "StateSystem/State.h"
#include "StateSystem/StateManager.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

// Letters kept for the name entry between two frames; a name has seven.
constexpr std::size_t kMaxPendingCharacters = 16;

MainGLFWWindow* owner(GLFWwindow* window)
{
    return static_cast<MainGLFWWindow*>(glfwGetWindowUserPointer(window));
}

} // namespace

float MainGLFWWindow::frameTime(long long milliseconds, bool fixedStep, unsigned& sleepMicroseconds)
{
    sleepMicroseconds = 0;
    const float seconds = static_cast<float>(milliseconds / 1000.0);
    if (fixedStep) {
        if (seconds < 0.04f)
            sleepMicroseconds = static_cast<unsigned>((0.04f - seconds) * 1000.0f * 1000.0f);
        return 0.04f;
    }
    return std::min(seconds, 0.1f);
}

int MainGLFWWindow::framesPerSecond(int frameCount, long long milliseconds)
{
    return static_cast<int>(frameCount / (milliseconds / 1000.0) + 0.5);
}

void MainGLFWWindow::paintGL()
{
    if (quitRequested)
        return;
    if (mFirstFrame) {
        glGetError();
        mFirstFrame = false;
    }
    if (!mCallbacksInstalled)
        installCallbacks();
    frame();
    // A refresh asked for while the events were handled: one more frame now,
    // never a frame inside a frame.
    if (mRefreshRequested && running && !quitRequested) {
        mRefreshRequested = false;
        frame();
    }
}

void MainGLFWWindow::frame()
{
    Kit::reloadChangedFiles();
    setFPSToWindowTitle();
    // In the fixed-step mode the frame is first filled up to 40 ms, and only
    // then does the next frame's time start: every frame lasts at least 40 ms.
    unsigned sleepMicroseconds = 0;
    frameTime(frameTimer.elapsed(), fixedStepMode, sleepMicroseconds);
    if (sleepMicroseconds > 0)
        usleep(sleepMicroseconds);
    // The window's size settled since the last frame: the screen-sized
    // textures follow its latest size once, however many sizes came between.
    if (mTexturesResizePending) {
        mTexturesResizePending = false;
        if (stateManager)
            stateManager->resizeDeferredTextures();
    }
    frameSeconds = frameTime(frameTimer.restart(), fixedStepMode, sleepMicroseconds);
    if (stateManager)
        stateManager->update(frameSeconds);
    // The Quit button ends the loop from within the update: no swap then.
    if (!quitRequested)
        glfwSwapBuffers(mWindow);
    if (!mFrameShown) {
        mFrameShown = true;
        StartupTrace::mark("first frame shown");
    }
    if (stateManager && !quitRequested) {
        const void* state = stateManager->getCurrentState().get();
        if (state != mSettledState) {
            mSettledState = state;
            HeapPolicy::release("after the first frame of a state");
            mFrameReport.frameDrawn(stateManager->getCurrentStateName());
        } else {
            HeapPolicy::tick();
            mFrameReport.frameDrawn();
        }
    }
    glfwPollEvents();
}

void MainGLFWWindow::calculateElapsedTime()
{
    frameSeconds = static_cast<float>(frameTimer.restart() / 1000.0);
}

void MainGLFWWindow::setFPSToWindowTitle()
{
    ++mFrameCount;
    const long long milliseconds = fpsTimer.elapsed();
    if (milliseconds <= 1000)
        return;
    Settings<int>::the()->set("GAME_FPS", framesPerSecond(mFrameCount, milliseconds));
    mFrameCount = 0;
    fpsTimer.start();
}

void MainGLFWWindow::installCallbacks()
{
    mCallbacksInstalled = true;
    glfwSetWindowSizeCallback(mWindow, &MainGLFWWindow::resizecallback);
    glfwSetWindowCloseCallback(mWindow, &MainGLFWWindow::closecallback);
    glfwSetKeyCallback(mWindow, &MainGLFWWindow::keycallback);
    glfwSetWindowRefreshCallback(mWindow, &MainGLFWWindow::rendercallback);
    glfwSetScrollCallback(mWindow, &MainGLFWWindow::mousewheelcallback);
    glfwSetMouseButtonCallback(mWindow, &MainGLFWWindow::mousebuttoncallback);
    glfwSetCursorPosCallback(mWindow, &MainGLFWWindow::mousepositioncallback);
    glfwSwapInterval(0);

    // The size and the cursor position as they are now, as if they had just changed.
    int width = 0, height = 0;
    glfwGetWindowSize(mWindow, &width, &height);
    resizeGL(width, height);
    StartupTrace::mark("window size taken");
    double x = 0, y = 0;
    glfwGetCursorPos(mWindow, &x, &y);
    mousePosInterpreter(static_cast<int>(x), static_cast<int>(y));
}

void MainGLFWWindow::resizeGL(int width, int height)
{
    if (quitRequested)
        return;
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", static_cast<unsigned>(std::max(width, 0)));
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", static_cast<unsigned>(std::max(height, 0)));
    double x = 0, y = 0;
    glfwGetCursorPos(mWindow, &x, &y);
    lastMouseX = static_cast<int>(x + width * 0.5);
    lastMouseY = static_cast<int>(y + height * 0.5);
    // Re-allocating every screen-sized texture takes long; a window being
    // dragged to size reports many sizes between two frames, and only the
    // last one counts. The next frame does it, before it draws.
    mTexturesResizePending = true;
}

void MainGLFWWindow::keyInterpreter(int key, int scancode, int action, int mods)
{
    if (action == GLFW_PRESS) {
        // Only the name entry clears the flag, once it took the character: a
        // letter typed just before Enter (or Shift, or an arrow) in the same
        // slow frame still goes into the name.
        const auto typed = KeyMap::isCharacterKey(key)
                               ? KeyMap::nameCharacter(key, glfwGetKeyName(key, scancode), mods)
                               : std::nullopt;
        if (typed) {
            // Every letter typed since the name entry last looked is kept, in
            // order: two letters typed within one slow frame are both part of
            // the name. Once the entry took them (or threw them away) the
            // flag is down and the next letter starts afresh.
            auto hasChar = AttributeManager::get<bool>("HasPressedChar");
            auto pending = AttributeManager::get<std::string>("PressedChars");
            std::string letters = hasChar->value ? pending->value : std::string();
            if (letters.size() >= kMaxPendingCharacters)
                letters.erase(0, letters.size() - kMaxPendingCharacters + 1);
            letters += *typed;
            pending->set(letters);
            AttributeManager::get<char>("LastPressedChar")->set(*typed);
            hasChar->set(true);
        }
        if (auto logical = KeyMap::logicalKey(key))
            keyboard->setKeyPressed(*logical);
        if (key == GLFW_KEY_C && Settings<bool>::the()->get("MODES_DEBUG_ACTIVE"))
            fixedStepMode = !fixedStepMode;
    } else if (action == GLFW_RELEASE) {
        // A release leaves a typed character waiting too: clearing it here
        // lost every letter typed and let go between two slow frames.
        if (auto logical = KeyMap::logicalKey(key))
            keyboard->setKeyReleased(*logical);
    }
}

void MainGLFWWindow::mouseButtonInterpreter(int button, int action)
{
    if (auto logical = KeyMap::logicalButton(button)) {
        if (action == GLFW_PRESS)
            mouse->setButtonPressed(*logical);
        else if (action == GLFW_RELEASE)
            mouse->setButtonReleased(*logical);
    }
    double x = 0, y = 0;
    glfwGetCursorPos(mWindow, &x, &y);
    lastMouseX = static_cast<int>(x);
    lastMouseY = static_cast<int>(y);
}

void MainGLFWWindow::mousePosInterpreter(int x, int y)
{
    mouse->setPosition(x, y);
    const bool mouseControl = Settings<int>::the()->get("PLAYER_Controller") == 1 &&
                              !Settings<bool>::the()->get("CHEATS_NOCLIP");
    if (mouse->isSomeButtonPressed() || mouseControl) {
        glfwSetInputMode(mWindow, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
        int dx = 0, dy = 0;
        mouse->getRelativeMovement(dx, dy);
        if (dx == 0 && dy == 0) {
            mouse->setRelativeMovement(x - lastMouseX, y - lastMouseY);
            glfwSetCursorPos(mWindow, lastMouseX, lastMouseY);
        }
    } else if (!Settings<bool>::the()->get("GFX_FULLSCREEN")) {
        glfwSetInputMode(mWindow, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    }
}

void MainGLFWWindow::mouseWheelInterpreter(int) {}

int MainGLFWWindow::closefunction()
{
    quitRequested = true;
    running = false;
    return 0;
}

void MainGLFWWindow::resizecallback(GLFWwindow* window, int width, int height)
{
    owner(window)->resizeGL(width, height);
}

void MainGLFWWindow::closecallback(GLFWwindow* window)
{
    owner(window)->closefunction();
}

void MainGLFWWindow::keycallback(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    owner(window)->keyInterpreter(key, scancode, action, mods);
}

void MainGLFWWindow::rendercallback(GLFWwindow* window)
{
    owner(window)->mRefreshRequested = true;
}

void MainGLFWWindow::mousewheelcallback(GLFWwindow*, double, double) {}

void MainGLFWWindow::mousebuttoncallback(GLFWwindow* window, int button, int action, int)
{
    owner(window)->mouseButtonInterpreter(button, action);
}

void MainGLFWWindow::mousepositioncallback(GLFWwindow* window, double x, double y)
{
    owner(window)->mousePosInterpreter(static_cast<int>(x), static_cast<int>(y));
}
