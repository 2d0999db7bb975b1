/*
 * Moves a free debug camera from mouse drags and the W, A, S and D keys, once per call to update.
 * Every motion goes through moveBy, which shifts position and target together so the view
 * direction stays the same. Every turn sets yaw or pitch and then calls reaim, which rebuilds the
 * camera's axes and puts the target back in front at its old distance. The mouse is read first and
 * the keys after it, so keys move along the axes the mouse has just set.
 */
#include "Scene/ControlCameraUnreal.h"

#include "Keyboard.h"
#include "Kit/Scene/Camera.h"
#include "Mouse.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this length the view looks straight up or down and has no direction to walk in.
constexpr float kMinHorizontalLength = 1e-6f;

} // namespace

ControlCameraUnreal::ControlCameraUnreal(std::shared_ptr<Kit::Scene::Camera> camera, float moveSpeed,
                                         float turnSpeed, float panSpeed, float panHeight)
    : ControlCamera(std::move(camera)), mMoveSpeed(moveSpeed), mTurnSpeed(turnSpeed), mPanSpeed(panSpeed),
      mPanHeight(panHeight)
{
}

void ControlCameraUnreal::moveBy(const glm::vec3& offset)
{
    // Shifting both points by the same offset keeps the view direction. Moving the position alone
    // would turn the camera towards the old target.
    mCamera->setPosition(mCamera->getPosition() + offset);
    mCamera->setTarget(mCamera->getTarget() + offset);
}

void ControlCameraUnreal::reaim()
{
    // The axes must follow the new angles before the forward direction is read. The distance is
    // measured before the target moves, so zoom is kept.
    mCamera->updateLocalCoordinateSystemByOrientation();
    const float distance = glm::length(mCamera->getTarget() - mCamera->getPosition());
    mCamera->setTarget(mCamera->getPosition() + mCamera->getForwardDirection() * distance);
}

void ControlCameraUnreal::update(float dt, const std::shared_ptr<Keyboard>& keyboard,
                                 const std::shared_ptr<Mouse>& mouse)
{
    // A camera-less control does nothing, so the getters below can be used without checks.
    if (!mCamera)
        return;

    if (mouse) {
        int dx = 0;
        int dy = 0;
        mouse->getRelativeMovement(dx, dy);
        if (dx != 0 || dy != 0) {
            const float x = static_cast<float>(dx);
            const float y = static_cast<float>(dy);
            // Height scales the drag speed above mPanHeight only. For example, with mPanSpeed 0.5
            // and mPanHeight 100, a camera at y = 400 gets f = 2.0, and one at y = 50 keeps 0.5.
            const float f = std::max(mPanSpeed, mPanSpeed * mCamera->getPosition().y / mPanHeight);
            const bool left = mouse->isButtonPressed(MOUSE_LEFT);
            const bool right = mouse->isButtonPressed(MOUSE_RIGHT);
            if (left && right) {
                // Horizontal drag pans along the camera's right axis, and vertical drag moves
                // straight down or up in world y. Positive dy lowers the camera.
                moveBy(f * x * mCamera->getRightDirection() + glm::vec3(0.0f, -f * y, 0.0f));
            } else if (left) {
                mCamera->setYaw(mCamera->getYaw() - x * mTurnSpeed);
                reaim();
                const glm::vec3 forward = mCamera->getForwardDirection();
                // The walk uses only the level part of the forward vector, normalised, so pitch
                // does not make the camera climb or sink.
                const float horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
                // Looking straight up or down there is no level direction to walk in.
                if (horizontal > kMinHorizontalLength)
                    moveBy(-f * y * glm::vec3(forward.x, 0.0f, forward.z) / horizontal);
            } else if (right) {
                mCamera->setYaw(mCamera->getYaw() - x * mTurnSpeed);
                // Each angle change is followed by reaim so that the next step reads axes that
                // match the angles.
                reaim();
                mCamera->setPitch(mCamera->getPitch() - y * mTurnSpeed);
                reaim();
            }
        }
    }

    if (!keyboard)
        return;
    // For example, with mMoveSpeed 5 and dt 0.016, a key moves 0.08 units per call, or 0.8 with
    // CTRL held.
    const float v = mMoveSpeed * (keyboard->isKeyPressed(KEY_CTRL) ? 10.0f : 1.0f);
    if (keyboard->isKeyPressed(KEY_W))
        moveBy(dt * v * mCamera->getForwardDirection());
    if (keyboard->isKeyPressed(KEY_S))
        moveBy(-dt * v * mCamera->getForwardDirection());
    if (keyboard->isKeyPressed(KEY_A))
        moveBy(-dt * v * mCamera->getRightDirection());
    if (keyboard->isKeyPressed(KEY_D))
        moveBy(dt * v * mCamera->getRightDirection());
}
