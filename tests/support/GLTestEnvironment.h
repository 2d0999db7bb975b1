#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// The OpenGL context shared by every test of a GL test executable: a hidden GLFW
// window with an OpenGL 3.2 core, forward-compatible context, current on the main
// thread from the first test to the last.
class GLTestEnvironment : public ::testing::Environment
{
public:
    // Opens the window and makes its context current. Returns why that did not
    // work, or an empty text. The test program runs no test without it: GoogleTest
    // would report every test as skipped after a failed environment, and ctest a
    // run that tested nothing as passed.
    static std::string start();

    void TearDown() override;

    static GLFWwindow* window();

    // Resizes the shared window and waits (a bounded time) until its drawable has
    // the new size; the software renderer takes it up at the buffer swap after.
    static void resizeWindow(int width, int height);
};

// A data folder of the test's own below HOME: the models are copied, since tangent
// files are written beside them; the other folders are links to the game data.
std::filesystem::path copyGameData(const std::string& name);

// An offscreen RGBA8 colour target with a depth-stencil buffer. Tests draw into it
// and read back what they drew; the window's own framebuffer is hidden.
class RenderTarget
{
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void bind() const; // binds the framebuffer and sets the viewport to its size
    GLuint framebuffer() const { return mFramebuffer; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    GLuint mDepth = 0;
};

// Reads pixels of the framebuffer bound for reading, rows bottom-up, RGBA8.
glm::u8vec4 readPixel(int x, int y);
std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);

// True when every channel differs by at most `tolerance`.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2);

// Compiles and links a program from vertex and fragment source; fails the
// current test and returns 0 when that does not work.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource);

} // namespace TestSupport
