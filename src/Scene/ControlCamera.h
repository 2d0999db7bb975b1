#pragma once

#include <memory>

class Keyboard;
class Mouse;

namespace Kit::Scene {
class Camera;
} // namespace Kit::Scene

// Something that moves a camera from the keyboard and mouse once per frame.
// The base moves nothing.
class ControlCamera
{
public:
    explicit ControlCamera(std::shared_ptr<Kit::Scene::Camera> camera);
    virtual ~ControlCamera();

    ControlCamera(const ControlCamera&) = delete;
    ControlCamera& operator=(const ControlCamera&) = delete;

    virtual void update(float dt, const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse);

    const std::shared_ptr<Kit::Scene::Camera>& getCamera() const { return mCamera; }

protected:
    std::shared_ptr<Kit::Scene::Camera> mCamera;
};
