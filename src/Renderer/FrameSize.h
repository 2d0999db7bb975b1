#pragma once

#include <memory>
#include <string>

class Scene;

// The size of the frame a pass works at: the scene camera's viewport in pixels.
// Without a scene (a pass used before the game handed it one) the current
// OpenGL viewport stands in, with one warning per pass, so the pass still
// covers the screen instead of drawing nothing or dividing by zero.
struct FrameSize {
    int width = 1;
    int height = 1;

    // warned: the pass's own flag, so the warning comes once per pass.
    static FrameSize of(const std::shared_ptr<Scene>& scene, const std::string& pass, bool& warned);
};
