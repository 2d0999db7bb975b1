/*
 * Gives GL tests one hidden 64x64 GLFW window with an OpenGL 3.2 core context and GLEW loaded.
 * start returns empty text on success or a reason otherwise. RenderTarget wraps an off-screen
 * framebuffer that draws and readPixels then use. buildProgram reports shader failures as test
 * failures. copyGameData prepares a game data folder under HOME.
 */
#include <gtest/gtest.h>

#include "GLTestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {
GLFWwindow* gWindow = nullptr;
// Holds the latest GLFW error description, so that start can attach it to the reason it returns.
std::string gLastGlfwError;

void onGlfwError(int code, const char* description)
{
    std::fprintf(stderr, "GLFW error %d: %s\n", code, description);
    gLastGlfwError = description;
}

std::string withGlfwError(const std::string& what)
{
    return gLastGlfwError.empty() ? what : what + " (" + gLastGlfwError + ")";
}
} // namespace

// An empty return means the window and context are ready. Any other text says which step failed,
// with the GLFW error appended when there is one.
std::string GLTestEnvironment::start()
{
    glfwSetErrorCallback(onGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        const char* display = std::getenv("DISPLAY");
        return withGlfwError(std::string("GLFW could not start on DISPLAY=") + (display ? display : "(not set)"));
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    gWindow = glfwCreateWindow(64, 64, "TORUNA tests", nullptr, nullptr);
    if (gWindow == nullptr)
        return withGlfwError("no window with an OpenGL 3.2 core context");
    glfwMakeContextCurrent(gWindow);
    // GLEW needs this flag to load function pointers in a core profile context.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK)
        return std::string("GLEW could not load the OpenGL functions: ")
               + reinterpret_cast<const char*>(glewGetErrorString(glew));
    // GLEW's probe of the core context leaves GL_INVALID_ENUM behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    return {};
}

void GLTestEnvironment::TearDown()
{
    if (gWindow != nullptr)
        glfwDestroyWindow(gWindow);
    gWindow = nullptr;
    glfwTerminate();
}

GLFWwindow* GLTestEnvironment::window()
{
    return gWindow;
}

// Creates an RGBA8 colour texture and a depth-stencil renderbuffer of the same size and attaches
// both to a new framebuffer. The framebuffer is left bound with the viewport set, so drawing after
// construction goes into it. An incomplete framebuffer is reported as a test failure.
RenderTarget::RenderTarget(int width, int height) : mWidth(width), mHeight(height)
{
    glGenTextures(1, &mColor);
    glBindTexture(GL_TEXTURE_2D, mColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
}

RenderTarget::~RenderTarget()
{
    // Binds the default framebuffer first, so later drawing does not go to a deleted object.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteRenderbuffers(1, &mDepth);
    glDeleteTextures(1, &mColor);
}

void RenderTarget::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
}

glm::u8vec4 readPixel(int x, int y)
{
    std::vector<std::uint8_t> p = readPixels(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
}

// A pack alignment of 1 makes each row exactly width × 4 bytes, which matches the vector's size.
// Pixels come from the currently bound framebuffer, with y counted from the bottom.
std::vector<std::uint8_t> readPixels(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Colours count as near when every one of the four channels differs by at most the tolerance,
// inclusive.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance)
            return false;
    return true;
}

// A shader that fails to compile is reported but still attached, so linking then reports the
// failure too. The shaders are deleted once attached, and the program returned is 0 when linking
// fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource)
{
    auto compile = [](GLenum type, const char* source) -> GLuint {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            ADD_FAILURE() << "shader does not compile: " << log;
        }
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ADD_FAILURE() << "program does not link: " << log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace TestSupport

// Polls in 50 ms slices until the framebuffer has the requested size or 30 s pass, then presents a
// frame.
void TestSupport::GLTestEnvironment::resizeWindow(int width, int height)
{
    GLFWwindow* shown = window();
    glfwSetWindowSize(shown, width, height);
    // The size change reaches GLX through the event queue: on a loaded machine the
    // X server may take seconds to answer, and other events end a wait early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int w = 0, h = 0;
    glfwGetFramebufferSize(shown, &w, &h);
    while ((w != width || h != height) && std::chrono::steady_clock::now() < deadline) {
        glfwWaitEventsTimeout(0.05);
        glfwGetFramebufferSize(shown, &w, &h);
    }
    EXPECT_TRUE(w == width && h == height) << "the test window is " << w << " x " << h << " after 30 s, not "
                                           << width << " x " << height;
    glfwSwapBuffers(shown);
}

// Geometry is copied so that tests may change it. The other data folders are only linked. Any old
// folder of the same name is removed first, so each call starts from the source data.
std::filesystem::path TestSupport::copyGameData(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path source = TORUNA_TEST_DATA_DIR;
    const fs::path folder = fs::path(std::getenv("HOME")) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(source / "Geometry", folder / "Geometry", fs::copy_options::recursive);
    for (const char* linked : {"Shader", "Texture", "Font", "Audio", "LuaScripts"})
        if (fs::exists(source / linked))
            fs::create_directory_symlink(source / linked, folder / linked);
    return folder;
}
