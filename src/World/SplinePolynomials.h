#pragma once

#include "Kit/Scene/NURBSCurve.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

// A track's curve (a NURBS curve of six components: position, then up) as one
// polynomial per knot span, for the many look-ups of resampling a track: the
// same values as the curve's own evaluation, in double precision, at a
// fraction of its cost and without allocating. Only for curves whose weights
// are all 1 (the tracks' curves) and of degree 3 at most; valid() says so.
// Past the last knot the last span's polynomial goes on, as the curve's
// evaluation does.
class SplinePolynomials
{
public:
    explicit SplinePolynomials(const Kit::Scene::NURBSCurve<6>& curve);

    bool valid() const { return mValid; }

    // The position at u.
    glm::vec3 position(float u) const;

    struct Sample {
        glm::vec3 position;
        glm::vec3 up;
        // d position / du.
        glm::vec3 derivative;
    };
    Sample sample(float u) const;

private:
    using Values = std::array<double, 6>;
    struct Span {
        double start = 0.0;
        double inverseLength = 0.0;
        // Coefficients of s^k, s = (u - start) / length.
        std::array<Values, 4> c{};
    };

    const Span& spanAt(float u) const;
    // De Boor's algorithm at x in span s, in double precision.
    Values deBoor(const Kit::Scene::NURBSCurve<6>& curve, std::size_t span, double x) const;

    bool mValid = false;
    std::size_t mDegree = 0;
    std::size_t mPointCount = 0;
    std::vector<float> mKnots;
    std::vector<Span> mSpans;
};
