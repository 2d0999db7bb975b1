#pragma once

#include <memory>

namespace Kit::Scene {
class Camera;
} // namespace Kit::Scene

// The abstract base of scenes: the state manager keeps scenes by name and the
// renderers read the camera through it.
class Scene
{
public:
    Scene() = default;
    virtual ~Scene() = default;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene camera; never empty for a constructed scene.
    virtual std::shared_ptr<Kit::Scene::Camera> getCamera() = 0;
};
