#pragma once

#include "Kit/Scene/NURBSCurve.h"

#include <glm/glm.hpp>

#include <algorithm>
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

// Inline: the resampling's search calls these thousands of times per track.
inline const SplinePolynomials::Span& SplinePolynomials::spanAt(float u) const
{
    const std::size_t p = mDegree;
    if (mPointCount <= p + 1)
        return mSpans.front();
    // The curve's own span search: the last knot not above u, within the spans.
    auto first = mKnots.begin() + static_cast<std::ptrdiff_t>(p + 1);
    auto last = mKnots.begin() + static_cast<std::ptrdiff_t>(mPointCount);
    return mSpans[static_cast<std::size_t>(std::upper_bound(first, last, u) - first)];
}

inline glm::vec3 SplinePolynomials::position(float u) const
{
    const Span& piece = spanAt(u);
    const double s = (static_cast<double>(u) - piece.start) * piece.inverseLength;
    const auto& c = piece.c;
    glm::dvec3 v(c[mDegree][0], c[mDegree][1], c[mDegree][2]);
    for (std::size_t k = mDegree; k-- > 0;)
        v = v * s + glm::dvec3(c[k][0], c[k][1], c[k][2]);
    return glm::vec3(v);
}
