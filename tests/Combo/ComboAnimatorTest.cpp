// The paths of the combo animators: their control points, knots, end points
// and timing, and the success coordinator's group timing.
#include "Combo/ComboAnimatorFlyIn.h"
#include "Combo/ComboAnimatorFlyOut.h"
#include "Combo/ComboAnimatorSuccess.h"
#include "Combo/ComboAnimatorSuccessCoordinator.h"
#include "World/Entity.h"
#include "World/EntityType.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Point = std::array<float, 4>;

// Builds a pose that only translates: the identity matrix with its fourth column set to p, used as
// each entity's starting matrix.
glm::mat4 at(const glm::vec3& p)
{
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

// Gathers each control point's four components and checks on the way that every weight is 1, so
// the curves behave as plain B-splines; as the tests below show, the fourth component is the scale
// that lands on the matrix diagonal.
std::vector<Point> controlPoints(const ComboAnimator& animator)
{
    std::vector<Point> points;
    for (const auto& cp : animator.mCurve.getControlPoints()) {
        EXPECT_EQ(cp.weight, 1.0f);
        points.push_back(cp.data);
    }
    return points;
}

// The entity's matrix: a translation times a uniform scale, no rotation.
void expectPlaced(Entity& entity, const glm::vec3& position, float scale)
{
    const glm::mat4& m = entity.getPositionMatrix();
    // The upper 3×3 block must hold the scale on its diagonal and zero elsewhere, so any rotation
    // or uneven scale fails here.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[c][r], c == r ? scale : 0.0f, 1e-5f) << c << "," << r;
    // The translation column is compared with a looser bound than the 3×3 block.
    EXPECT_NEAR(m[3].x, position.x, 1e-4f);
    EXPECT_NEAR(m[3].y, position.y, 1e-4f);
    EXPECT_NEAR(m[3].z, position.z, 1e-4f);
    EXPECT_EQ(m[3].w, 1.0f);
}

// Maps a rand() result onto [offset, offset + range] by dividing by 2147483647: r = 0 gives offset
// and r = 2147483647 gives offset + range, so spread(r, 80, -40) lies in [-40, 40]. The int passes
// through float first, so the expected value carries float's rounding of r.
float spread(int r, double range, double offset)
{
    return static_cast<float>(static_cast<double>(static_cast<float>(r)) * range / 2147483647.0 + offset);
}

} // namespace

TEST(ComboAnimators, EveryPathHasItsKnotsAndDegree)
{
    Entity entity(nullptr, at({1, 2, 3}));
    const ComboAnimatorFlyIn flyIn(&entity, {0, 0, 0}, {1, 4, -8}, 1.0f);
    const ComboAnimatorSuccess success(&entity, {7, 4, -8}, 1.0f, 0.0f, 1.0f);
    const ComboAnimatorFlyOut flyOut(&entity, {1, 2, 3}, 1.0f);
    struct Row
    {
        const ComboAnimator* animator;
        unsigned int degree;
        std::vector<float> knots;
    };
    // Each knot vector is clamped and has control points + degree + 1 entries: the fly-in has 6
    // points of degree 3 (10 knots), the success 5 points of degree 2 (8) and the fly-out 4 points
    // of degree 2 (7), with the inner knots evenly spaced.
    const Row rows[] = {
        {&flyIn, 3, {0, 0, 0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 1, 1}},
        {&success, 2, {0, 0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 1}},
        {&flyOut, 2, {0, 0, 0, 0.5f, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.animator->mCurve.getDegree(), row.degree);
        const auto& knots = row.animator->mCurve.getKnots();
        ASSERT_EQ(knots.size(), row.knots.size());
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_FLOAT_EQ(knots[i], row.knots[i]) << i;
        EXPECT_EQ(row.animator->mTime, 0.0f);
        EXPECT_EQ(row.animator->mDuration, 1.0f);
    }
}

TEST(ComboAnimators, AFlyInSwingsThroughTwoRandomMidPointsIntoItsRing)
{
    const glm::vec3 start(-2, -1, -20);
    const glm::vec3 end(3.7f, 4, -8);
    // Draws the six values the animator will draw, then reseeds with the same seed so the fly-in
    // built next sees the same sequence.
    std::srand(99);
    int r[6];
    for (int& value : r)
        value = std::rand();
    std::srand(99);
    Entity entity(nullptr, at(start));
    ComboAnimatorFlyIn flyIn(&entity, start, end, 1.0f);

    const glm::vec3 m = (start + end) / 2.0f;
    // The ends are doubled; each inner point takes its z from the first of its three draws, y from
    // the second and x from the third. The fourth component falls from 1 to 0.35 in equal thirds:
    // 1 − 0.65/3 ≈ 0.7833 and 1 − 2·0.65/3 ≈ 0.5667.
    const std::vector<Point> expected = {
        {start.x, start.y, start.z, 1.0f},
        {start.x, start.y, start.z, 1.0f},
        {m.x + spread(r[2], 80, -40), m.y + spread(r[1], 25, 10), m.z + spread(r[0], 30, -60), 0.7833334f},
        {m.x + spread(r[5], 80, -40), m.y + spread(r[4], 25, 10), m.z + spread(r[3], 30, -60), 0.5666667f},
        {end.x, end.y, end.z, 0.35f},
        {end.x, end.y, end.z, 0.35f},
    };
    const auto points = controlPoints(flyIn);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(points[i][c], expected[i][c]) << "point " << i << " component " << c;
    // Up to 40 to either side, 10 to 35 higher, 30 to 60 further away.
    for (int i = 2; i <= 3; ++i) {
        EXPECT_LE(std::abs(points[i][0] - m.x), 40.0f);
        EXPECT_GE(points[i][1] - m.y, 10.0f);
        EXPECT_LE(points[i][1] - m.y, 35.0f);
        EXPECT_GE(m.z - points[i][2], 30.0f);
        EXPECT_LE(m.z - points[i][2], 60.0f);
    }

    flyIn.updateEntityMatrix();
    expectPlaced(entity, start, 1.0f);
    flyIn.mTime = 0.5f;
    flyIn.updateEntityMatrix();
    // Both inner points lie 10 to 35 above the midpoint, so halfway along the copy is higher than
    // either end.
    EXPECT_GT(entity.getPositionVector().y, std::max(start.y, end.y)) << "the copy rises on its way";
    flyIn.mTime = 1.0f;
    flyIn.updateEntityMatrix();
    expectPlaced(entity, end, 0.35f);

    // A second flight from the same point into the same ring takes another way.
    ComboAnimatorFlyIn other(&entity, start, end, 1.0f);
    // No reseed this time, so the animator draws fresh values and its first inner point is
    // expected to differ.
    EXPECT_NE(controlPoints(other)[2], points[2]);
}

TEST(ComboAnimators, SuccessAndFlyOutPathsRunFromTheEntityToTheirTargets)
{
    Entity entity(nullptr, at({-3.7f, 4, -8}));
    entity.setScale({2, 2, 2});
    ComboAnimatorSuccess success(&entity, {7, 4, -8}, 1.0f, 0.0f, 1.0f);
    // The path starts at the entity, moves 2 along +z, then repeats the target three times; the
    // scale stays 1 until the last point drops it to 0.
    const std::vector<Point> expected = {
        {-3.7f, 4, -8, 1}, {-3.7f, 4, -6, 1}, {7, 4, -8, 1}, {7, 4, -8, 1}, {7, 4, -8, 0}};
    EXPECT_EQ(controlPoints(success), expected);
    success.updateEntityMatrix();
    expectPlaced(entity, {-3.7f, 4, -8}, 1.0f);
    // The matrix takes the curve's scale of 1 while the entity's own scale of 2 is left as it was
    // set.
    EXPECT_EQ(entity.getScale(), glm::vec3(2, 2, 2)) << "the entity's own scale stays";
    success.mTime = 1.0f;
    success.updateEntityMatrix();
    expectPlaced(entity, {7, 4, -8}, 0.0f);

    // The fly-out column: one height per colour code.
    const struct
    {
        std::int32_t colorCode;
        float height;
    } columns[] = {{1, 3.5f}, {3, 2.5f}, {6, 1.0f}, {-1, 4.5f}};
    for (const auto& column : columns) {
        EntityType type(1.0f, "", glm::mat4(1.0f), EntityType::MATERIAL_COLORED, glm::vec4(1.0f), column.colorCode);
        Entity item(&type, at({1, 2, 3}));
        ComboAnimatorFlyOut flyOut(&item, {1, 2, 3}, 2.0f);
        const std::vector<Point> path = {
            {1, 2, 3, 0.5f}, {1, 2, 5, 0.5f}, {-7, column.height, -8, 0.5f}, {-7, column.height, -8, 0}};
        EXPECT_EQ(controlPoints(flyOut), path) << "colour code " << column.colorCode;
        flyOut.mTime = 2.0f;
        flyOut.updateEntityMatrix();
        expectPlaced(item, {-7, column.height, -8}, 0.0f);
    }
}

TEST(ComboAnimators, TheCoordinatorFinishesWithItsLastAnimator)
{
    ComboAnimatorSuccessCoordinator empty;
    EXPECT_TRUE(empty.finished()) << "nothing to animate";
    ComboAnimatorSuccessCoordinator none({}, {7, 4, -8}, 0.0f);
    EXPECT_TRUE(none.finished());

    Entity a(nullptr, at({0, 4, -8}));
    Entity b(nullptr, at({1, 4, -8}));
    Entity c(nullptr, at({2, 4, -8}));
    ComboAnimatorSuccessCoordinator group;
    group.addEntities({&a, &b}, {7, 4, -8}, 0.35f, 0.0f);
    group.addEntities({&c}, {7, 4, -8}, 1.0f, 0.0f);
    EXPECT_EQ(group.getEntities(), (std::vector<Entity*>{&a, &b, &c}));
    ASSERT_EQ(group.mAnimators.size(), 3u);
    EXPECT_FALSE(group.finished());
    const struct
    {
        float step;
        bool finished;
    } steps[] = {{0.0f, false}, {0.5f, false}, {0.49f, false}, {0.01f, true}, {0.5f, true}};
    for (const auto& step : steps) {
        group.update(step.step);
        EXPECT_EQ(group.finished(), step.finished) << "after a step of " << step.step;
    }
    // 0 + 0.5 + 0.49 + 0.01 + 0.5 = 1.5, past the duration of 1.
    EXPECT_FLOAT_EQ(group.mAnimators[0]->mTime, 1.5f) << "the time is not clamped";

    // The second constructor: from scale 0.5 to nothing.
    Entity d(nullptr, at({0, 4, -8}));
    // Built straight from one entity; the checks show it shrinking from scale 0.5 at time 0 to
    // nothing at the target after a step of 1.
    ComboAnimatorSuccessCoordinator shrink({&d}, {7, 4, -8}, 123.0f);
    shrink.update(0.0f);
    expectPlaced(d, {0, 4, -8}, 0.5f);
    shrink.update(1.0f);
    expectPlaced(d, {7, 4, -8}, 0.0f);
}
