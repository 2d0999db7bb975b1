/*
 * Computes a face's unnormalised normal and its unit tangent from three corners, for Face
 * subclasses to use.
 */
#include "World/Face.h"

#include <cmath>

glm::vec3 Face::normalOf(const Corner& c0, const Corner& c1, const Corner& c2)
{
    return glm::cross(c1.position - c0.position, c2.position - c0.position);
}

glm::vec3 Face::tangentOf(const Corner& c0, const Corner& c1, const Corner& c2)
{
    const float du1 = c1.texCoord.x - c0.texCoord.x;
    const float dv1 = c1.texCoord.y - c0.texCoord.y;
    const float du2 = c2.texCoord.x - c0.texCoord.x;
    const float dv2 = c2.texCoord.y - c0.texCoord.y;
    const glm::vec3 e1 = c1.position - c0.position;
    const glm::vec3 e2 = c2.position - c0.position;

    // Solves e1 = du1 T + dv1 B and e2 = du2 T + dv2 B for T; det is zero when the three texture
    // coordinates lie on one line.
    const float det = du1 * dv2 - dv1 * du2;
    if (det == 0.0f)
        return glm::vec3(1.0f, 1.0f, 1.0f);

    // For example, du1 = 1, dv1 = 0, du2 = 0 and dv2 = 1 give det = 1, a = 1 and b = 0, so t is
    // e1.
    const float a = static_cast<float>(static_cast<double>(dv2) / static_cast<double>(det));
    const float b = static_cast<float>(-static_cast<double>(dv1) / static_cast<double>(det));
    const glm::vec3 t = a * e1 + b * e2;
    const float lengthSquared = glm::dot(t, t);
    // Corners on one point give no direction; such a face gets the same
    // stand-in as one without usable texture coordinates.
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared))
        return glm::vec3(1.0f, 1.0f, 1.0f);
    return t * (1.0f / std::sqrt(lengthSquared));
}
