/*
 * Tests NURBSCurve against computations made independently of it. These are a Cox-de Boor basis
 * written from the definition, the cubic Bernstein form, Lagrange extrapolation of a quadratic
 * piece, central finite differences, and a rational quarter circle. The tests also pin down the
 * clamped uniform knot vectors the curve builds, the lowering of its degree to points - 1,
 * derivative counts capped at the degree, and the behaviour of curves that are empty, wrongly
 * knotted or filled point by point. Random control points come from a seeded mt19937, so each case
 * repeats exactly.
 */
#include "Kit/Scene/NURBSCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using Kit::Scene::NURBSControlPoint;
using Kit::Scene::NURBSCurve;

namespace {

template <unsigned int N>
std::vector<NURBSControlPoint<N>> randomPoints(std::size_t count, unsigned int seed)
{
    // Values are uniform in [-50, 50), and the same seed always gives the same points.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::vector<NURBSControlPoint<N>> points(count);
    for (auto& p : points)
        for (float& v : p.data)
            v = value(rng);
    return points;
}

// Cox-de Boor recursion, written from the definition (zero outside the knot range).
double basis(const std::vector<float>& knots, std::size_t i, unsigned int p, double u)
{
    if (p == 0) {
        // Spans are half-open, so u equal to the last knot would lie in no span. The last
        // non-empty span is therefore also closed on the right, which lets the basis sum to 1 at u
        // = 1 and the curve reach its last point.
        const bool lastSpan = knots[i + 1] == knots.back() && u == knots.back() && knots[i] < knots[i + 1];
        return (knots[i] <= u && u < knots[i + 1]) || lastSpan ? 1.0 : 0.0;
    }
    double value = 0.0;
    const double d1 = knots[i + p] - knots[i];
    const double d2 = knots[i + p + 1] - knots[i + 1];
    // A knot span of zero length would give a 0/0 term. By convention that term is 0, so it is
    // skipped.
    if (d1 > 0)
        value += (u - knots[i]) / d1 * basis(knots, i, p - 1, u);
    if (d2 > 0)
        value += (knots[i + p + 1] - u) / d2 * basis(knots, i + 1, p - 1, u);
    return value;
}

template <unsigned int N>
std::array<double, N> reference(const NURBSCurve<N>& curve, double u)
{
    // The rational form: the sum of w·N·P divided by the sum of w·N. It is used only for u inside
    // the knot range, where the denominator is positive.
    std::array<double, N> num{};
    double den = 0.0;
    const auto& points = curve.getControlPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double b = basis(curve.getKnots(), i, curve.getDegree(), u) * points[i].weight;
        for (unsigned int c = 0; c < N; ++c)
            num[c] += b * points[i].data[c];
        den += b;
    }
    for (double& v : num)
        v /= den;
    return num;
}

} // namespace

TEST(NURBSCurve, ClampedUniformKnotsForTheCountsInUse)
{
    struct Case {
        std::size_t points;
        unsigned int degree;
        std::vector<float> knots;
    };
    // The curve repeats 0 and 1 degree+1 times and spaces the points-degree-1 interior knots
    // evenly, for points+degree+1 knots in all. For example, 6 points at degree 2 give interior
    // knots 1/4, 1/2 and 3/4, and 9 knots in all.
    const Case cases[] = {
        {2, 3, {0, 0, 1, 1}},                     // two points: degree lowered to 1
        {3, 3, {0, 0, 0, 1, 1, 1}},               // three: quadratic
        {4, 3, {0, 0, 0, 0, 1, 1, 1, 1}},         // four: one cubic Bezier span
        {5, 3, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}},   // the baseline's five points
        {6, 3, {0, 0, 0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 1, 1}},
        {6, 2, {0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1}},
        {5, 1, {0, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
    };
    for (const Case& c : cases) {
        NURBSCurve<6> curve(randomPoints<6>(c.points, 1), c.degree);
        ASSERT_EQ(curve.getKnots().size(), c.knots.size()) << c.points << " points";
        for (std::size_t i = 0; i < c.knots.size(); ++i)
            EXPECT_FLOAT_EQ(curve.getKnots()[i], c.knots[i]) << c.points << " points, knot " << i;
        // The degree actually used is min(asked, points - 1). For example, 2 points asked at
        // degree 3 give degree 1.
        EXPECT_EQ(curve.getDegree(), std::min<unsigned int>(c.degree, static_cast<unsigned int>(c.points - 1)));
    }
}

TEST(NURBSCurve, MatchesTheBasisDefinitionAndHitsBothEnds)
{
    for (unsigned int degree : {1u, 2u, 3u}) {
        for (std::size_t count : {2u, 3u, 4u, 5u, 9u}) {
            NURBSCurve<7> curve(randomPoints<7>(count, static_cast<unsigned int>(degree * 100 + count)), degree);
            const auto& points = curve.getControlPoints();
            for (unsigned int c = 0; c < 7; ++c) {
                // The start is compared exactly, while the end gets a small tolerance.
                EXPECT_FLOAT_EQ(curve.sampleAt(0.0f)[c], points.front().data[c]);
                EXPECT_NEAR(curve.sampleAt(1.0f)[c], points.back().data[c], 1e-4f);
            }
            for (int i = 0; i <= 50; ++i) {
                const float u = static_cast<float>(i) / 50.0f;
                const auto got = curve.sampleAt(u);
                const auto want = reference(curve, u);
                for (unsigned int c = 0; c < 7; ++c)
                    ASSERT_NEAR(got[c], want[c], 1e-3) << "degree " << degree << " count " << count << " u " << u;
            }
        }
    }
}

TEST(NURBSCurve, FourPointsAreACubicBezier)
{
    const std::vector<NURBSControlPoint<4>> points = {
        {{0, 0, 0, 1}}, {{1, 2, 0, 1}}, {{3, 2, 1, 0.5f}}, {{4, 0, 2, 0}}};
    NURBSCurve<4> curve(points, 3);
    for (float u : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) {
        const float a = 1 - u;
        // The cubic Bernstein basis: (1-u)^3, 3(1-u)^2·u, 3(1-u)·u^2 and u^3.
        const float b[4] = {a * a * a, 3 * a * a * u, 3 * a * u * u, u * u * u};
        const auto got = curve.sampleAt(u);
        for (unsigned int c = 0; c < 4; ++c) {
            float want = 0;
            for (int i = 0; i < 4; ++i)
                want += b[i] * points[static_cast<std::size_t>(i)].data[c];
            EXPECT_NEAR(got[c], want, 1e-5f) << "u " << u;
        }
    }
}

TEST(NURBSCurve, ParametersOutsideTheRangeContinueTheEndPieces)
{
    // A quadratic piece is fixed by three of its points: extrapolate them by
    // Lagrange's formula and compare.
    NURBSCurve<6> curve(randomPoints<6>(5, 7), 2); // knots 0 0 0 1/3 2/3 1 1 1
    // Builds the quadratic through the samples at a, b and c and evaluates it at u. Before 0, the
    // samples 0, 0.15 and 0.3 lie in the first span [0,1/3). After 1, the samples 0.7, 0.85 and 1
    // lie in the last span [2/3,1].
    auto lagrange = [&](float a, float b, float c, float u, unsigned int comp) {
        const float fa = curve.sampleAt(a)[comp], fb = curve.sampleAt(b)[comp], fc = curve.sampleAt(c)[comp];
        return fa * (u - b) * (u - c) / ((a - b) * (a - c)) + fb * (u - a) * (u - c) / ((b - a) * (b - c)) +
               fc * (u - a) * (u - b) / ((c - a) * (c - b));
    };
    for (float u : {-1.0f, -0.25f, 1.1f, 2.0f}) {
        const bool before = u < 0;
        const float a = before ? 0.0f : 0.7f, b = before ? 0.15f : 0.85f, c = before ? 0.3f : 1.0f;
        for (unsigned int comp = 0; comp < 6; ++comp)
            EXPECT_NEAR(curve.sampleAt(u)[comp], lagrange(a, b, c, u, comp), 2e-2f) << "u " << u;
    }
}

TEST(NURBSCurve, DerivativesMatchFiniteDifferencesAndAreCappedAtTheDegree)
{
    struct Case {
        std::size_t points;
        unsigned int degree;
        unsigned int asked;
        std::size_t entries;
    };
    // The expected number of entries is min(asked, degree)+1. For example, 6 points at degree 3
    // asked for 5 give 4 entries, and a single point lowers the degree to 0, so only the value
    // comes back.
    const Case cases[] = {{2, 1, 1, 2}, {3, 2, 1, 2}, {6, 3, 1, 2}, {6, 3, 5, 4}, {4, 3, 0, 1}, {1, 3, 1, 1}};
    for (const Case& c : cases) {
        NURBSCurve<6> curve(randomPoints<6>(c.points, 11), c.degree);
        for (float u : {0.0f, 0.2f, 0.5f, 0.95f, 1.0f, 1.3f}) {
            const auto samples = curve.sampleAt(u, c.asked);
            ASSERT_EQ(samples.size(), c.entries);
            const auto value = curve.sampleAt(u);
            for (unsigned int k = 0; k < 6; ++k)
                EXPECT_FLOAT_EQ(samples[0][k], value[k]);
            if (c.entries < 2)
                continue;
            const float h = 1e-3f;
            for (unsigned int k = 0; k < 6; ++k) {
                // One-sided at the knots where the polynomial piece changes is not needed:
                // the first derivative of a B-spline of degree >= 2 is continuous.
                const float fd = (curve.sampleAt(u + h)[k] - curve.sampleAt(u - h)[k]) / (2 * h);
                // The only degree-1 case has two points and no interior knot, so its central
                // difference is exact apart from float rounding. Higher degrees add truncation
                // error from curvature and from second-derivative jumps, so their tolerance grows
                // with the slope.
                const float tolerance = c.degree == 1 ? 2e-2f : 0.5f + 2e-3f * std::fabs(fd);
                EXPECT_NEAR(samples[1][k], fd, tolerance) << c.points << " points, u " << u;
            }
        }
    }
}

TEST(NURBSCurve, LinearCurveHasTheChordAsDerivative)
{
    NURBSCurve<4> curve({{{1, 2, 3, 4}}, {{5, 0, 3, 8}}}, 1);
    // At u = 0.25 the value is 0.75·P0 + 0.25·P1, for example 0.75·4 + 0.25·8 = 5. With knots 0 0
    // 1 1, the derivative is P1 - P0.
    const auto s = curve.sampleAt(0.25f, 1);
    const float want[4] = {2, 1.5f, 3, 5};
    const float chord[4] = {4, -2, 0, 4};
    for (unsigned int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(s[0][k], want[k]);
        EXPECT_FLOAT_EQ(s[1][k], chord[k]);
    }
}

TEST(NURBSCurve, WeightsAreDividedOut)
{
    // A quarter of the unit circle as a rational quadratic.
    const float w = std::sqrt(0.5f);
    // The middle weight, sqrt(1/2) = cos 45°, makes the rational quadratic an exact 90° arc. Unit
    // length and a tangent perpendicular to the radius only hold if the weights are divided out of
    // both the value and the derivative.
    NURBSCurve<4> curve({{{1, 0, 0, 0}, 1}, {{1, 1, 0, 0}, w}, {{0, 1, 0, 0}, 1}}, 2);
    for (float u = 0; u <= 1.0f; u += 0.125f) {
        const auto s = curve.sampleAt(u, 1);
        EXPECT_NEAR(std::hypot(s[0][0], s[0][1]), 1.0f, 1e-5f) << "u " << u;
        // On a circle the tangent is perpendicular to the radius.
        EXPECT_NEAR(s[0][0] * s[1][0] + s[0][1] * s[1][1], 0.0f, 1e-4f) << "u " << u;
    }
}

TEST(NURBSCurve, EmptyAndMisfittingInputStaySafe)
{
    // A default-constructed curve has no points. Sampling it gives zeros, and asking for a
    // derivative still returns just one entry.
    NURBSCurve<7> empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.getDegree(), 0u);
    for (float v : empty.sampleAt(0.5f))
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(empty.sampleAt(0.5f, 1).size(), 1u);

    // A knot vector of the wrong size is replaced by the uniform one.
    NURBSCurve<4> curve(randomPoints<4>(5, 3), 3, {0, 1, 2});
    EXPECT_EQ(curve.getKnots(), NURBSCurve<4>::clampedUniformKnots(5, 3));

    // Filled point by point, as the text baseline does.
    NURBSCurve<7> grown;
    for (const auto& p : randomPoints<7>(5, 4))
        grown.insertControlPoint(p);
    EXPECT_EQ(grown.getDegree(), 3u);
    EXPECT_EQ(grown.getKnots(), NURBSCurve<7>::clampedUniformKnots(5, 3));
    EXPECT_FLOAT_EQ(grown.sampleAt(1.0f)[6], grown.getControlPoints().back().data[6]);
}
