#pragma once

#include "Scene/ControlCamera.h"

#include <glm/glm.hpp>

// The free-flying debug camera. Mouse drags: both buttons pan, the left button
// turns and walks on the level, the right button looks around. The keys W, A,
// S and D move along the view and sideways, ten times faster with CTRL.
// Panning and walking speed up above a height of mPanHeight.
class ControlCameraUnreal : public ControlCamera
{
public:
    ControlCameraUnreal(std::shared_ptr<Kit::Scene::Camera> camera, float moveSpeed, float turnSpeed,
                        float panSpeed, float panHeight);

    void update(float dt, const std::shared_ptr<Keyboard>& keyboard,
                const std::shared_ptr<Mouse>& mouse) override;

    // World units per second for the keys.
    float mMoveSpeed;
    // Degrees of yaw or pitch per unit of mouse movement.
    float mTurnSpeed;
    // World units per unit of mouse movement for panning and walking, at low height.
    float mPanSpeed;
    // Above this height panning and walking speed up in proportion to the height.
    float mPanHeight;

private:
    void moveBy(const glm::vec3& offset);
    // Turns the axes to the current angles and keeps the target's distance.
    void reaim();
};
