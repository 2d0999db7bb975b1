#include "World/SplinePolynomials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Curve = Kit::Scene::NURBSCurve<6>;

Curve randomCurve(std::size_t points, unsigned int degree, unsigned int seed)
{
    std::srand(seed);
    std::vector<Curve::ControlPoint> control;
    float x = 0.0f;
    for (std::size_t i = 0; i < points; ++i) {
        x += 20.0f + static_cast<float>(std::rand() % 200);
        const auto wander = [] { return static_cast<float>(std::rand() % 400) - 200.0f; };
        const auto tilt = [] { return static_cast<float>(std::rand() % 200) / 100.0f - 1.0f; };
        control.emplace_back(Curve::Point{x + 1000.0f, wander() + 500.0f, wander() + 500.0f, tilt(), 1, tilt()},
                             1.0f);
    }
    return Curve(control, degree);
}

} // namespace

// The polynomials give the curve's own positions: the arc-length search of the
// tracks, which compares many of them, finds the same samples with either.
TEST(SplinePolynomials, MatchTheCurvesEvaluationEverywhere)
{
    struct Case {
        std::size_t points;
        unsigned int degree;
    };
    for (const Case c : {Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 3}, Case{40, 3}}) {
        for (unsigned int seed = 1; seed <= 5; ++seed) {
            const Curve curve = randomCurve(c.points, c.degree, seed);
            const SplinePolynomials polynomials(curve);
            ASSERT_TRUE(polynomials.valid());
            int differing = 0;
            const int samples = 20000;
            for (int i = 0; i <= samples; ++i) {
                // Also past the end, where the arc-length search looks too.
                const float u = 1.2f * static_cast<float>(i) / samples;
                const std::array<float, 3> expected = curve.sampleLeadingAt<3>(u);
                const glm::vec3 got = polynomials.position(u);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(got[k], expected[k], 1e-3f) << c.points << " points, u " << u;
                    differing += got[k] != expected[k];
                }
                if (i % 50 != 0 || u > 1.0f)
                    continue;
                // Position, up and derivative as the resampling reads them.
                const std::vector<Curve::Point> full = curve.sampleAt(u, 1);
                const SplinePolynomials::Sample sample = polynomials.sample(u);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(sample.position[k], full[0][k], 1e-3f);
                    EXPECT_NEAR(sample.up[k], full[0][3 + k], 1e-5f);
                    EXPECT_NEAR(sample.derivative[k], full[1][k], 1e-3f * (1.0f + std::fabs(full[1][k])));
                }
            }
            // The last float bit may round the other way now and then, no more.
            EXPECT_LT(differing, samples / 100) << c.points << " points, degree " << c.degree;
        }
    }
}

TEST(SplinePolynomials, RefuseWeightedCurves)
{
    std::vector<Curve::ControlPoint> control = {{Curve::Point{0, 0, 0, 0, 1, 0}, 1.0f},
                                                {Curve::Point{1, 1, 0, 0, 1, 0}, 2.0f},
                                                {Curve::Point{2, 0, 0, 0, 1, 0}, 1.0f}};
    EXPECT_FALSE(SplinePolynomials(Curve(control, 2)).valid());
}
