#pragma once

#include <glm/glm.hpp>

#include <cmath>

// Small helpers for the frames of tracks and lanes: a frame is a 4x4 matrix whose
// columns are side, up, minus forward and position.
namespace FrameMath {

// Lengths below this count as zero when a direction is needed.
inline constexpr float Tiny = 1e-12f;

inline bool isFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v / |v|, or the zero vector when v has no usable length.
inline glm::vec3 normalizeOrZero(const glm::vec3& v)
{
    const float len2 = glm::dot(v, v);
    if (!(len2 > Tiny) || !std::isfinite(len2))
        return glm::vec3(0.0f);
    return v / std::sqrt(len2);
}

// A unit vector perpendicular to the unit vector v.
inline glm::vec3 anyPerpendicular(const glm::vec3& v)
{
    const glm::vec3 a = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, a));
}

inline glm::mat4 makeFrame(const glm::vec3& side, const glm::vec3& up, const glm::vec3& forward,
                           const glm::vec3& position)
{
    return glm::mat4(glm::vec4(side, 0.0f), glm::vec4(up, 0.0f), glm::vec4(-forward, 0.0f),
                     glm::vec4(position, 1.0f));
}

// The frame at position p with forward along the unit tangent t and up as close to
// u as possible: side = normalise(t x u), up = normalise(side x t). When u is
// (nearly) parallel to t or zero, fallbackUp is tried, then any perpendicular.
inline glm::mat4 frameFromTangentUp(const glm::vec3& p, const glm::vec3& t, const glm::vec3& u,
                                    const glm::vec3& fallbackUp)
{
    glm::vec3 side = normalizeOrZero(glm::cross(t, u));
    if (side == glm::vec3(0.0f))
        side = normalizeOrZero(glm::cross(t, fallbackUp));
    if (side == glm::vec3(0.0f))
        side = anyPerpendicular(t);
    const glm::vec3 up = glm::normalize(glm::cross(side, t));
    return makeFrame(side, up, t, p);
}

} // namespace FrameMath
