/*
 * Turns the position part of a curve into one power-basis polynomial per knot span, so a position
 * look-up costs a span search and a Horner sum instead of de Boor's algorithm. The constructor
 * evaluates each span with deBoor at evenly spaced points and solves for the coefficients. at then
 * picks the span through findSpan and evaluates its polynomial. Both rely on mDegree, mPointCount
 * and mKnots as set at construction, and at is meaningful only once valid() is true.
 */
#include "World/SplinePositions.h"

#include <algorithm>
#include <cmath>

SplinePositions::SplinePositions(const Kit::Scene::NURBSCurve<6>& curve)
    : mDegree(curve.getDegree()), mPointCount(curve.getControlPoints().size()), mKnots(curve.getKnots())
{
    const auto& points = curve.getControlPoints();
    // Degrees above 3 are refused because every per-span array holds at most four points or
    // coefficients; a knot vector of any other length would send the span indices below off its
    // end.
    if (points.empty() || mDegree > 3 || mKnots.size() != mPointCount + mDegree + 1)
        return;
    // deBoor ignores weights, so any weight other than 1 leaves the object invalid.
    for (const auto& point : points)
        if (point.weight != 1.0f)
            return;

    const std::size_t p = mDegree;
    // With no more points than degree + 1 there is one span, index p; otherwise spans run from p
    // to pointCount − 1, so degree 3 with 5 points gives spans 3 and 4.
    const std::size_t lastSpan = mPointCount <= p + 1 ? p : mPointCount - 1;
    for (std::size_t span = p; span <= lastSpan; ++span) {
        Span piece;
        piece.start = mKnots[span];
        const double length = static_cast<double>(mKnots[span + 1]) - piece.start;
        // A span of no length is never looked up; give it the value at its start.
        const double h = length > 0.0 ? length : 1.0;
        piece.inverseLength = length > 0.0 ? 1.0 / length : 0.0;
        // Interpolate the span's polynomial at p + 1 evenly spaced points.
        const std::size_t m = p + 1;
        double a[4][5] = {};
        std::array<glm::dvec3, 4> values{};
        for (std::size_t j = 0; j < m; ++j) {
            // For p = 3, s takes 0, 1/3, 2/3 and 1, and row j of a becomes 1, s, s², s³; solving
            // a·c = values then gives c[k] as the coefficient of s^k.
            const double s = p == 0 ? 0.0 : static_cast<double>(j) / static_cast<double>(p);
            values[j] = deBoor(curve, span, piece.start + s * h);
            double power = 1.0;
            for (std::size_t k = 0; k < m; ++k) {
                a[j][k] = power;
                power *= s;
            }
        }
        // Gaussian elimination with partial pivoting, one component at a time.
        for (int component = 0; component < 3; ++component) {
            double b[4][5];
            for (std::size_t j = 0; j < m; ++j) {
                for (std::size_t k = 0; k < m; ++k)
                    b[j][k] = a[j][k];
                b[j][m] = values[j][component];
            }
            for (std::size_t col = 0; col < m; ++col) {
                std::size_t pivot = col;
                for (std::size_t r = col + 1; r < m; ++r)
                    if (std::fabs(b[r][col]) > std::fabs(b[pivot][col]))
                        pivot = r;
                for (std::size_t k = 0; k <= m; ++k)
                    std::swap(b[col][k], b[pivot][k]);
                // Every row but the pivot's is cleared, not only those below, so the matrix ends
                // diagonal and each coefficient needs one division.
                for (std::size_t r = 0; r < m; ++r) {
                    if (r == col)
                        continue;
                    const double f = b[r][col] / b[col][col];
                    for (std::size_t k = col; k <= m; ++k)
                        b[r][k] -= f * b[col][k];
                }
            }
            for (std::size_t k = 0; k < m; ++k)
                piece.c[k][component] = b[k][m] / b[k][k];
        }
        mSpans.push_back(piece);
    }
    mValid = true;
}

std::size_t SplinePositions::findSpan(float u) const
{
    const std::size_t p = mDegree;
    if (mPointCount <= p + 1)
        return p;
    auto first = mKnots.begin() + static_cast<std::ptrdiff_t>(p + 1);
    auto last = mKnots.begin() + static_cast<std::ptrdiff_t>(mPointCount);
    // Counts the interior knots not above u. With degree 3, 5 points and knots
    // 0,0,0,0,0.5,1,1,1,1, u = 0.7 gives span 4, and any u past 1 also stays at span 4, the last.
    return p + static_cast<std::size_t>(std::upper_bound(first, last, u) - first);
}

glm::dvec3 SplinePositions::deBoor(const Kit::Scene::NURBSCurve<6>& curve, std::size_t span, double x) const
{
    const std::size_t p = mDegree;
    const auto& points = curve.getControlPoints();
    glm::dvec3 d[4];
    for (std::size_t j = 0; j <= p; ++j) {
        const auto& data = points[span - p + j].data;
        d[j] = glm::dvec3(data[0], data[1], data[2]);
    }
    for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
            const double left = mKnots[span - p + j];
            const double right = mKnots[span + 1 + j - r];
            // Coincident knots give a zero-width interval; alpha 0 keeps the left point instead of
            // dividing by zero.
            const double alpha = right > left ? (x - left) / (right - left) : 0.0;
            d[j] = (1.0 - alpha) * d[j - 1] + alpha * d[j];
        }
    }
    return d[p];
}

glm::vec3 SplinePositions::at(float u) const
{
    const Span& piece = mSpans[findSpan(u) - mDegree];
    // s runs from 0 to 1 across the span and beyond that range outside it, where the span's
    // polynomial simply continues.
    const double s = (static_cast<double>(u) - piece.start) * piece.inverseLength;
    glm::dvec3 v = piece.c[mDegree];
    for (std::size_t k = mDegree; k-- > 0;)
        v = v * s + piece.c[k];
    return glm::vec3(v);
}
