#pragma once

struct GLFWwindow;

namespace BenchWindow {

// Starts the benchmark again under an Xvfb of its own when there is no display.
void ensureDisplay(int argc, char** argv);

// Opens a hidden window with an OpenGL 3.2 core context of the given size and makes
// it current, after changing into the data folder when `probe` (a file below it) is
// not found here. Says why on standard error and returns null when that fails: the
// benchmark then measures nothing.
GLFWwindow* open(const char* benchmark, int width, int height, const char* probe, const char* dataFolder);

} // namespace BenchWindow
