// Straight and spline baselines and the Hermite patches they give.
#include "Font/BaselineLinear.h"
#include "Font/BaselineSpline.h"

#include <gtest/gtest.h>

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Baseline, HermiteMatrixAsGiven)
{
    // Rows (2, -2, 1, 1), (-3, 3, -2, -1), (0, 0, 1, 0), (1, 0, 0, 0); glm indexes [column][row].
    EXPECT_EQ(HermiteMatrix[0], glm::vec4(2, -3, 0, 1));
    EXPECT_EQ(HermiteMatrix[3], glm::vec4(1, -1, 0, 0));
    EXPECT_EQ(HermiteMatrixTransposed, glm::transpose(HermiteMatrix));
}

TEST(Baseline, LinearPatchCorners)
{
    BaselineLinear line;
    const BaselineSurfacePatch p = line.getSurfacePatchRelative(0.25f, 0.5f);
    expectNear(p.evaluate(0, 1), {0.25f, 0, 0});
    expectNear(p.evaluate(1, 1), {0.75f, 0, 0});
    expectNear(p.evaluate(0, 0), {0.25f, 1, 0});
    expectNear(p.evaluate(1, 0), {0.75f, 1, 0});
    // The patch has no twist: the middle of the top edge lies on it.
    EXPECT_NEAR(p.evaluate(0.5f, 0).y, 1.0f, 1e-5f);

    // Height from 1 to 2: the top edge at the line's end is 2 above it.
    BaselineLinear rising;
    rising.mEndHeight = 2.0f;
    expectNear(rising.getSurfacePatchRelative(0.5f, 0.5f).evaluate(1, 0), {1, 2, 0});
    expectNear(rising.getSurfacePatchRelative(0.5f, 0.5f).evaluate(0, 0), {0.5f, 1.5f, 0});

    // Absolute distances on a line of length 2 are halved into parameters.
    BaselineLinear longer;
    longer.mLength = 2.0f;
    longer.mOrigin = {1, 2, 3};
    const BaselineSurfacePatch a = longer.getSurfacePatchAbsolute(0.5f, 1.0f);
    const BaselineSurfacePatch r = longer.getSurfacePatchRelative(0.25f, 0.5f);
    EXPECT_EQ(a.x, r.x);
    EXPECT_EQ(a.y, r.y);
    EXPECT_EQ(a.z, r.z);
    expectNear(a.evaluate(1, 1), {2.5f, 2, 3});
}

TEST(Baseline, PatchesFollowTheBaselineBetweenTheirCorners)
{
    // A straight baseline with a rising top edge: the patch is exactly bilinear,
    // so a glyph drawn on it is not warped.
    BaselineLinear line;
    line.mLength = 4.0f;
    line.mOrigin = {1, 0, 2};
    line.mEndHeight = 3.0f;
    const float u = 0.25f, w = 0.5f;
    const BaselineSurfacePatch p = line.getSurfacePatchRelative(u, w);
    for (float s : {0.0f, 0.3f, 0.5f, 0.9f}) {
        for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
            const float x = 1.0f + 4.0f * (u + w * s);
            const float height = 1.0f + 2.0f * (u + w * s);
            expectNear(p.evaluate(s, t), {x, (1.0f - t) * height, 2.0f}, 1e-4f);
        }
    }

    // On a curve, the baseline of a narrow strip lies on the curve throughout.
    BaselineSpline spline;
    spline.mControlPoints = {{{0, 0, 0}, {0, 1, 0}, 1}, {{2, 2, 0}, {0, 1, 0}, 1}, {{4, 0, 0}, {0, 1, 0}, 1},
                             {{6, 2, 0}, {0, 1, 0}, 1}};
    spline.update();
    const BaselineSurfacePatch c = spline.getSurfacePatchRelative(0.4f, 0.1f);
    for (float s : {0.25f, 0.5f, 0.75f}) {
        const auto onCurve = spline.mCurve.sampleAt(0.4f + 0.1f * s);
        expectNear(c.evaluate(s, 1.0f), {onCurve[0], onCurve[1], onCurve[2]}, 2e-3f);
        EXPECT_NEAR(glm::length(c.evaluate(s, 0.0f) - c.evaluate(s, 1.0f)), 1.0f, 2e-2f) << "height 1";
    }
}

TEST(Baseline, SplineThroughAStraightLine)
{
    BaselineSpline spline;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f})
        spline.mControlPoints.push_back({{x, 0, 0}, {0, 1, 0}, 1});
    spline.update();
    EXPECT_NEAR(spline.mLength, 4.0f, 1e-4f);
    EXPECT_EQ(spline.mCurve.getKnots(), (std::vector<float>{0, 0, 0, 0, 0.5f, 1, 1, 1, 1}));
    for (float u : {0.0f, 0.3f, 0.7f}) {
        const BaselineSurfacePatch p = spline.getSurfacePatchRelative(u, 0.2f);
        const glm::vec3 base0 = p.evaluate(0, 1);
        const glm::vec3 top0 = p.evaluate(0, 0);
        expectNear(top0 - base0, {0, 1, 0}); // unit up
        EXPECT_NEAR(base0.y, 0.0f, 1e-5f);
        EXPECT_LT(base0.x, p.evaluate(1, 1).x);
    }
    // Beyond the end the last piece continues (extrapolated, not clamped).
    const BaselineSurfacePatch beyond = spline.getSurfacePatchRelative(0.9f, 0.3f);
    EXPECT_GT(beyond.evaluate(1, 1).x, 4.0f + 0.1f);
}

TEST(Baseline, SplineUpIsMadePerpendicularAndHeightsFollowThePoints)
{
    // The game's own baseline: up tilted against a rising curve, heights 1 and 2.
    BaselineSpline spline;
    spline.mControlPoints = {{{0, 0, 0}, {0, 1, 0}, 1}, {{0, 2, 0}, {0, 1, 0}, 2}, {{4, 0, 0}, {0, 1, 0}, 1},
                             {{8, 2, 0}, {0, 1, 0}, 2}, {{8, 0, 0}, {0, 1, 0}, 1}};
    spline.update();
    EXPECT_GT(spline.mLength, 8.0f);
    const BaselineSurfacePatch p = spline.getSurfacePatchRelative(0.0f, 0.1f);
    expectNear(p.evaluate(0, 1), {0, 0, 0});
    const glm::vec3 up = p.evaluate(0, 0) - p.evaluate(0, 1);
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f) << "height 1 times a unit up";
    // The curve leaves the first point towards the second (straight up), so up turns to -x.
    EXPECT_LT(up.x, -0.5f);
}

} // namespace
