#pragma once

#include "Kit/Scene/NURBSCurve.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

// The position part of a track's curve (a NURBS curve of six components whose
// first three are the position) as one cubic polynomial per knot span, for the
// many position look-ups of the arc-length search: the same points as the
// curve's de Boor evaluation, in double precision, at a fraction of its cost.
// Only for curves whose weights are all 1 (the tracks' curves); valid() says so.
class SplinePositions
{
public:
    explicit SplinePositions(const Kit::Scene::NURBSCurve<6>& curve);

    bool valid() const { return mValid; }
    // The position at u; past the last knot the last span's polynomial goes on,
    // as the curve's evaluation does.
    glm::vec3 at(float u) const;

private:
    std::size_t findSpan(float u) const;
    // De Boor's algorithm on the positions at x in span s, in double precision.
    glm::dvec3 deBoor(const Kit::Scene::NURBSCurve<6>& curve, std::size_t span, double x) const;

    bool mValid = false;
    std::size_t mDegree = 0;
    std::size_t mPointCount = 0;
    std::vector<float> mKnots;
    // Per span from the first (index degree) on: the start knot, the reciprocal
    // of the span's length and the coefficients in s = (u - start) / length.
    struct Span {
        double start = 0.0;
        double inverseLength = 0.0;
        std::array<glm::dvec3, 4> c{};
    };
    std::vector<Span> mSpans;
};
