/*
 * Turns a non-rational B-spline of degree 3 or less into power-basis polynomials, one per knot
 * span. For each span it evaluates the curve by de Boor at p + 1 evenly spaced parameters and
 * solves the Vandermonde system for the coefficients. sample then evaluates a span's value and
 * derivative together by Horner's rule. When the knot count, degree or weights do not fit, the
 * constructor returns with mValid false and no spans.
 */
#include "World/SplinePolynomials.h"

#include <algorithm>
#include <cmath>

SplinePolynomials::SplinePolynomials(const Kit::Scene::NURBSCurve<6>& curve)
    : mDegree(curve.getDegree()), mPointCount(curve.getControlPoints().size()), mKnots(curve.getKnots())
{
    const auto& points = curve.getControlPoints();
    // The knot count must be points + degree + 1: for example, 7 points of degree 3 need 11 knots.
    if (points.empty() || mDegree > 3 || mKnots.size() != mPointCount + mDegree + 1)
        return;
    // Any weight other than 1 makes the curve rational, which one polynomial per span cannot
    // represent.
    for (const auto& point : points)
        if (point.weight != 1.0f)
            return;

    const std::size_t p = mDegree;
    const std::size_t m = p + 1;
    // Spans p through n - 1 cover the curve's domain: 7 points of degree 3 give spans 3 to 6, so
    // four polynomials. With at most p + 1 points, only span p is built.
    const std::size_t lastSpan = mPointCount <= p + 1 ? p : mPointCount - 1;
    for (std::size_t span = p; span <= lastSpan; ++span) {
        Span piece;
        piece.start = mKnots[span];
        const double length = static_cast<double>(mKnots[span + 1]) - piece.start;
        // A span of no length is never looked up.
        const double h = length > 0.0 ? length : 1.0;
        // Stored as a reciprocal so each lookup multiplies. It is zero for an empty span.
        piece.inverseLength = length > 0.0 ? 1.0 / length : 0.0;
        // Interpolate the span's polynomial at p + 1 evenly spaced points:
        // Gaussian elimination with partial pivoting on the Vandermonde system.
        double b[4][4 + 6] = {};
        for (std::size_t j = 0; j < m; ++j) {
            // The samples are s = 0, 1/p, ..., 1, which for degree 3 is 0, 1/3, 2/3 and 1. Degree
            // 0 samples only s = 0.
            const double s = p == 0 ? 0.0 : static_cast<double>(j) / static_cast<double>(p);
            double power = 1.0;
            for (std::size_t k = 0; k < m; ++k) {
                b[j][k] = power;
                power *= s;
            }
            // All six components of the curve at that parameter become six right-hand sides,
            // solved together.
            const Values v = deBoor(curve, span, piece.start + s * h);
            for (std::size_t c = 0; c < 6; ++c)
                b[j][m + c] = v[c];
        }
        // Each pivot row clears its column from every other row, above and below, so the matrix
        // ends up diagonal.
        for (std::size_t col = 0; col < m; ++col) {
            std::size_t pivot = col;
            for (std::size_t r = col + 1; r < m; ++r)
                if (std::fabs(b[r][col]) > std::fabs(b[pivot][col]))
                    pivot = r;
            for (std::size_t k = 0; k < m + 6; ++k)
                std::swap(b[col][k], b[pivot][k]);
            for (std::size_t r = 0; r < m; ++r) {
                if (r == col)
                    continue;
                const double f = b[r][col] / b[col][col];
                for (std::size_t k = col; k < m + 6; ++k)
                    b[r][k] -= f * b[col][k];
            }
        }
        for (std::size_t k = 0; k < m; ++k)
            for (std::size_t c = 0; c < 6; ++c)
                piece.c[k][c] = b[k][m + c] / b[k][k];
        mSpans.push_back(piece);
    }
    mValid = true;
}

SplinePolynomials::Values SplinePolynomials::deBoor(const Kit::Scene::NURBSCurve<6>& curve, std::size_t span,
                                                    double x) const
{
    const std::size_t p = mDegree;
    const auto& points = curve.getControlPoints();
    Values d[4];
    for (std::size_t j = 0; j <= p; ++j)
        for (std::size_t c = 0; c < 6; ++c)
            d[j][c] = points[span - p + j].data[c];
    for (std::size_t r = 1; r <= p; ++r) {
        // Updated in place from the highest index down, so d[j - 1] still holds the previous
        // level's value when it is read.
        for (std::size_t j = p; j >= r; --j) {
            const double left = mKnots[span - p + j];
            const double right = mKnots[span + 1 + j - r];
            // Repeated knots give a zero-width interval; alpha 0 then keeps the left value instead
            // of dividing by zero.
            const double alpha = right > left ? (x - left) / (right - left) : 0.0;
            for (std::size_t c = 0; c < 6; ++c)
                d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
        }
    }
    return d[p];
}

SplinePolynomials::Sample SplinePolynomials::sample(float u) const
{
    const Span& piece = spanAt(u);
    const double s = (static_cast<double>(u) - piece.start) * piece.inverseLength;
    const auto& c = piece.c;
    Values v = c[mDegree];
    Values d{};
    // v runs Horner's rule for the value and d for its derivative in s. For degree 3, d ends as
    // 3c3 s² + 2c2 s + c1.
    for (std::size_t k = mDegree; k-- > 0;) {
        for (std::size_t i = 0; i < 6; ++i) {
            d[i] = d[i] * s + v[i];
            v[i] = v[i] * s + c[k][i];
        }
    }
    // The chain rule: ds/du is the inverse length, so scaling by it turns the derivative into d
    // position / du. A degree-0 or empty span gives zero.
    const double scale = piece.inverseLength;
    return {glm::vec3(v[0], v[1], v[2]), glm::vec3(v[3], v[4], v[5]),
            glm::vec3(d[0] * scale, d[1] * scale, d[2] * scale)};
}
