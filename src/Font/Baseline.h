#pragma once

#include "Font/BaselineSurfacePatch.h"

#include <glm/glm.hpp>

// The curve that text is laid along. For each glyph it gives the surface patch
// over the strip the glyph covers, from the baseline up to the baseline's height.
class Baseline
{
public:
    virtual ~Baseline() = default;

    // u and w in curve-parameter units (the whole curve is 0 to 1): the patch
    // spans the parameters u to u + w.
    virtual BaselineSurfacePatch getSurfacePatchRelative(float u, float w) const = 0;
    // Recomputes what depends on the control points.
    virtual void update() {}

    // u and w as distances along the curve in world units.
    BaselineSurfacePatch getSurfacePatchAbsolute(float u, float w) const
    {
        return getSurfacePatchRelative(u / mLength, w / mLength);
    }

    // The curve's length in world units.
    float mLength = 0.0f;

protected:
    // The patch X = M G M^T of each coordinate, from point P, height H, up U
    // (unit length) and the baseline's derivative D along the strip (the
    // curve's tangent times the strip's length) at the strip's start (0) and
    // end (1). The tangents are those of the surface itself, so a straight
    // baseline gives an undistorted (bilinear) patch and a curved one bends
    // the glyph evenly.
    static BaselineSurfacePatch makePatch(glm::vec3 p0, float h0, glm::vec3 u0, glm::vec3 d0, glm::vec3 p1, float h1,
                                          glm::vec3 u1, glm::vec3 d1);
};
