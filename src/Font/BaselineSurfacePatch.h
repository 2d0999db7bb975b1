#pragma once

#include <glm/glm.hpp>

// The bicubic Hermite patch on which one glyph is drawn: per world coordinate
// the power-basis coefficients X = M G M^T, so that the coordinate at patch
// parameters (s, t) is (s^3, s^2, s, 1) X (t^3, t^2, t, 1)^T. s runs along the
// baseline (0 at the glyph's start), t from the top edge (0) down to the
// baseline (1). The corners are the baseline points and the top edge; the
// tangents are the surface's own, so the points between follow the baseline
// evenly.
struct BaselineSurfacePatch
{
    glm::mat4 x{1.0f};
    glm::mat4 y{1.0f};
    glm::mat4 z{1.0f};

    // The patch point at (s, t), as the font shaders evaluate it.
    glm::vec3 evaluate(float s, float t) const;
};

// The cubic Hermite basis M for the row vector (s^3, s^2, s, 1) and its transpose.
extern const glm::mat4 HermiteMatrix;
extern const glm::mat4 HermiteMatrixTransposed;
