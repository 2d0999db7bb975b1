#pragma once

#include <glm/glm.hpp>

#include <optional>

// The barycentric coordinates (u, v) of p in the triangle with corner origin
// and edge vectors e0 (weight u) and e1 (weight v), in double precision;
// nothing for a triangle without area.
inline std::optional<glm::dvec2> barycentric(glm::dvec2 origin, glm::dvec2 e0, glm::dvec2 e1, glm::dvec2 p)
{
    const glm::dvec2 q = p - origin;
    const double d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const double d0q = glm::dot(e0, q), d1q = glm::dot(e1, q);
    const double denominator = d00 * d11 - d01 * d01;
    if (denominator == 0.0)
        return std::nullopt;
    return glm::dvec2((d11 * d0q - d01 * d1q) / denominator, (d00 * d1q - d01 * d0q) / denominator);
}
