/*
 * Gives a GPU benchmark a display and a hidden OpenGL 3.2 core window. ensureDisplay replaces the
 * process with itself under xvfb-run when DISPLAY is unset; open then finds the data folder and
 * makes a context current, returning null on failure.
 */
#include "BenchWindow.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace BenchWindow {

void ensureDisplay(int argc, char** argv)
{
    if (std::getenv("DISPLAY") || std::getenv("TORUNA_BENCH_NO_XVFB"))
        return;
    // Set before the exec so the child, which inherits the environment, does not start xvfb-run
    // again.
    setenv("TORUNA_BENCH_NO_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24 +extension GLX")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    // execvp returns only on failure; the process then goes on without a display and open reports
    // it.
    std::perror("xvfb-run");
}

GLFWwindow* open(const char* benchmark, int width, int height, const char* probe, const char* dataFolder)
{
    if (!std::filesystem::exists(probe))
        std::filesystem::current_path(dataFolder);
    if (!glfwInit()) {
        std::fprintf(stderr, "%s: no display, nothing measured\n", benchmark);
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "TORUNA benchmark", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "%s: no OpenGL 3.2 context, nothing measured\n", benchmark);
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // No vsync, so buffer swaps do not cap what is measured.
    glfwSwapInterval(0);
    return window;
}

} // namespace BenchWindow
