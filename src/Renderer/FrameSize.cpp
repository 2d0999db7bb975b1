/*
 * Prefers the camera's size and falls back to the OpenGL viewport, clamped to at least 1 x 1. The
 * warned flag is set on the first fallback, so later calls stay silent.
 */
#include "Renderer/FrameSize.h"

#include "Kit/OpenGL/GL.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Scene/Scene.h"

#include <algorithm>

FrameSize FrameSize::of(const std::shared_ptr<Scene>& scene, const std::string& pass, bool& warned)
{
    std::shared_ptr<Kit::Scene::Camera> camera = scene ? scene->getCamera() : nullptr;
    if (camera && camera->getWidth() > 0 && camera->getHeight() > 0)
        return {camera->getWidth(), camera->getHeight()};
    if (!warned)
        Kit::Utils::warning() << pass << ": no scene camera with a viewport, using the current viewport" << std::endl;
    warned = true;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {std::max(1, int(viewport[2])), std::max(1, int(viewport[3]))};
}
