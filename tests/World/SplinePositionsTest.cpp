#include "World/SplinePositions.h"

#include <gtest/gtest.h>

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
        control.emplace_back(Curve::Point{x + 1000.0f, wander() + 500.0f, wander() + 500.0f, 0, 1, 0}, 1.0f);
    }
    return Curve(control, degree);
}

} // namespace

// The polynomials give the curve's own positions: the arc-length search of the
// tracks, which compares many of them, finds the same samples with either.
TEST(SplinePositions, MatchTheCurvesEvaluationEverywhere)
{
    struct Case {
        std::size_t points;
        unsigned int degree;
    };
    for (const Case c : {Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 3}, Case{40, 3}}) {
        for (unsigned int seed = 1; seed <= 5; ++seed) {
            const Curve curve = randomCurve(c.points, c.degree, seed);
            const SplinePositions positions(curve);
            ASSERT_TRUE(positions.valid());
            int differing = 0;
            const int samples = 20000;
            for (int i = 0; i <= samples; ++i) {
                // Also past the end, where the arc-length search looks too.
                const float u = 1.2f * static_cast<float>(i) / samples;
                const std::array<float, 3> expected = curve.sampleLeadingAt<3>(u);
                const glm::vec3 got = positions.at(u);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(got[k], expected[k], 1e-3f) << c.points << " points, u " << u;
                    differing += got[k] != expected[k];
                }
            }
            // The last float bit may round the other way now and then, no more.
            EXPECT_LT(differing, samples / 100) << c.points << " points, degree " << c.degree;
        }
    }
}

TEST(SplinePositions, RefuseWeightedCurves)
{
    std::vector<Curve::ControlPoint> control = {{Curve::Point{0, 0, 0, 0, 1, 0}, 1.0f},
                                                {Curve::Point{1, 1, 0, 0, 1, 0}, 2.0f},
                                                {Curve::Point{2, 0, 0, 0, 1, 0}, 1.0f}};
    EXPECT_FALSE(SplinePositions(Curve(control, 2)).valid());
}
