#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Kit::Scene {

// A perspective camera: a position, a target it looks at, an orthonormal
// local frame (forward, right, up) and the same orientation as yaw, pitch and
// roll angles in degrees.
//
// Angle convention: the orientation is the rotation Ry(yaw) · Rx(pitch) ·
// Rz(roll) applied to the rest frame forward (0, 0, −1), right (1, 0, 0),
// up (0, 1, 0). Positive yaw turns left (about +y), positive pitch looks up,
// positive roll tilts the right axis upwards (about the viewing axis). Roll
// is 0 whenever the right axis is horizontal.
//
// Nothing moves on its own: setting the position does not move the target,
// setting an angle does not turn the axes until
// updateLocalCoordinateSystemByOrientation(), and setting the target does not
// turn them until updateLocalCoordinateSystemByTarget().
//
// Defaults: viewport 800 × 600, vertical field of view 75°, near plane 0.1,
// far plane 10000, at (3, 2, 3) looking at the origin with up (0, 1, 0).
class Camera
{
public:
    Camera();

    const glm::vec3& getPosition() const { return mPosition; }
    void setPosition(const glm::vec3& position) { mPosition = position; }
    const glm::vec3& getTarget() const { return mTarget; }
    void setTarget(const glm::vec3& target) { mTarget = target; }

    const glm::vec3& getForwardDirection() const { return mForward; }
    const glm::vec3& getRightDirection() const { return mRight; }
    const glm::vec3& getUpDirection() const { return mUp; }
    void setForwardDirection(const glm::vec3& forward) { mForward = forward; }
    void setRightDirection(const glm::vec3& right) { mRight = right; }
    void setUpDirection(const glm::vec3& up) { mUp = up; }

    // Angles in degrees.
    float getYaw() const { return mYaw; }
    float getPitch() const { return mPitch; }
    float getRoll() const { return mRoll; }
    void setYaw(float degrees) { mYaw = degrees; }
    void setPitch(float degrees) { mPitch = degrees; }
    void setRoll(float degrees) { mRoll = degrees; }

    // Forward, right and up from yaw, pitch and roll. The target stays.
    void updateLocalCoordinateSystemByOrientation();

    // Forward from position to target, right and up from an up hint, and the
    // angles derived from the new frame. When the target equals the position
    // nothing changes; when the hint is parallel to the viewing direction the
    // old up axis serves as hint.
    void updateLocalCoordinateSystemByTarget(const glm::vec3& upHint = glm::vec3(0.0f, 1.0f, 0.0f));

    // Viewport size in pixels; the aspect ratio follows it.
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    void setWidth(int width) { mWidth = width; }
    void setHeight(int height) { mHeight = height; }
    void setViewport(int width, int height) { mWidth = width, mHeight = height; }
    // Width / height, each taken as at least 1 pixel.
    float getAspectRatio() const;

    // Vertical field of view in degrees.
    float getVerticalFieldOfView() const { return mFieldOfView; }
    void setVerticalFieldOfView(float degrees) { mFieldOfView = degrees; }
    float getNearClippingPlane() const { return mNear; }
    float getFarClippingPlane() const { return mFar; }
    void setNearClippingPlane(float distance) { mNear = distance; }
    void setFarClippingPlane(float distance) { mFar = distance; }

    // World to eye space, from the position and the local frame.
    glm::mat4 getViewMatrix() const;
    // Perspective projection from field of view, aspect ratio, near and far.
    glm::mat4 getProjectionMatrix() const;

private:
    void deriveAnglesFromAxes();

    glm::vec3 mPosition{3.0f, 2.0f, 3.0f};
    glm::vec3 mTarget{0.0f};
    glm::vec3 mForward{0.0f, 0.0f, -1.0f};
    glm::vec3 mRight{1.0f, 0.0f, 0.0f};
    glm::vec3 mUp{0.0f, 1.0f, 0.0f};
    float mYaw = 0.0f;
    float mPitch = 0.0f;
    float mRoll = 0.0f;
    int mWidth = 800;
    int mHeight = 600;
    float mFieldOfView = 75.0f;
    float mNear = 0.1f;
    float mFar = 10000.0f;
};

} // namespace Kit::Scene
