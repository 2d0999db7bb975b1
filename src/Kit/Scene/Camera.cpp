/*
 * Builds the camera's orthonormal frame in one of two ways: from yaw, pitch and roll, or from the
 * position-to-target direction plus an up hint. The target path then derives the angles back from
 * the new frame, so both ways stay in agreement. The view and projection matrices are read from
 * the position, the forward and up axes, and the viewport and lens settings.
 */
#include "Kit/Scene/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Kit::Scene {

namespace {

// Length below which a vector counts as zero, so it is never normalized.
constexpr float kTiny = 1e-6f;

// Any unit vector perpendicular to v (v of unit length).
glm::vec3 somePerpendicular(const glm::vec3& v)
{
    // The axis is chosen far from parallel to v so the cross product stays long; for example v =
    // (1, 0, 0) takes the y axis and gives (0, 0, 1).
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

} // namespace

Camera::Camera()
{
    // Turns the default frame toward the default target, so a new camera already looks at the
    // origin.
    updateLocalCoordinateSystemByTarget(glm::vec3(0.0f, 1.0f, 0.0f));
}

void Camera::updateLocalCoordinateSystemByOrientation()
{
    glm::mat4 rotation(1.0f);
    // Right-multiplying in this order gives Ry(yaw)·Rx(pitch)·Rz(roll), the product that
    // deriveAnglesFromAxes undoes.
    rotation = glm::rotate(rotation, glm::radians(mYaw), glm::vec3(0, 1, 0));
    rotation = glm::rotate(rotation, glm::radians(mPitch), glm::vec3(1, 0, 0));
    rotation = glm::rotate(rotation, glm::radians(mRoll), glm::vec3(0, 0, 1));
    mForward = glm::normalize(glm::vec3(rotation * glm::vec4(0, 0, -1, 0)));
    mRight = glm::normalize(glm::vec3(rotation * glm::vec4(1, 0, 0, 0)));
    mUp = glm::normalize(glm::vec3(rotation * glm::vec4(0, 1, 0, 0)));
}

void Camera::updateLocalCoordinateSystemByTarget(const glm::vec3& upHint)
{
    const glm::vec3 view = mTarget - mPosition;
    if (glm::length(view) < kTiny)
        return;
    const glm::vec3 forward = glm::normalize(view);
    // A hint parallel to forward gives a near-zero cross product; then the old up axis is tried,
    // and then any perpendicular.
    glm::vec3 right = glm::cross(forward, upHint);
    if (glm::length(right) < kTiny)
        right = glm::cross(forward, mUp);
    right = glm::length(right) < kTiny ? somePerpendicular(forward) : glm::normalize(right);
    mForward = forward;
    mRight = right;
    // Right and forward are unit length and perpendicular, so up comes out unit length without
    // normalizing.
    mUp = glm::cross(right, forward);
    deriveAnglesFromAxes();
}

void Camera::deriveAnglesFromAxes()
{
    const glm::vec3& f = mForward;
    // The clamp keeps rounding past ±1 from making asin return NaN.
    mPitch = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    if (std::sqrt(f.x * f.x + f.z * f.z) < kTiny) {
        // Looking straight up or down: the yaw is read from the right axis.
        mYaw = glm::degrees(std::atan2(-mRight.z, mRight.x));
        mRoll = 0.0f;
        return;
    }
    // Forward (0, 0, −1) gives yaw 0; forward (−1, 0, 0) gives atan2(1, 0) = 90°, a left turn.
    const float yaw = std::atan2(-f.x, -f.z);
    mYaw = glm::degrees(yaw);
    // The right and up axes the angles give without roll.
    const glm::vec3 levelRight(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 levelUp = glm::cross(levelRight, f);
    mRoll = glm::degrees(std::atan2(glm::dot(mRight, levelUp), glm::dot(mRight, levelRight)));
}

float Camera::getAspectRatio() const
{
    // A zero-height viewport (a minimized window) would divide by zero; 800 × 0 gives 800.
    return static_cast<float>(std::max(mWidth, 1)) / static_cast<float>(std::max(mHeight, 1));
}

glm::mat4 Camera::getViewMatrix() const
{
    return glm::lookAt(mPosition, mPosition + mForward, mUp);
}

glm::mat4 Camera::getProjectionMatrix() const
{
    return glm::perspective(glm::radians(mFieldOfView), getAspectRatio(), mNear, mFar);
}

} // namespace Kit::Scene
