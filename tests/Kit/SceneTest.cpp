/*
 * Checks the matrix stack and the camera against values built separately with glm. A table of
 * stack operations gives the expected depth and top after each step. The camera tests cover its
 * default frame and matrices, how the projection follows the viewport, and the round trip between
 * yaw/pitch/roll and an aimed target. Each test makes its own Camera and the table runs on a local
 * MatrixStack; only one test touches the process-wide stack, and it clears that stack at its end.
 */
#include "KitTestSupport.h"

#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Kit/Utils/Log.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include <cmath>

using Kit::Scene::Camera;
using Kit::Scene::MatrixStack;

namespace {

// Compares every element through glm's column-major indexing a[c][r], so a single differing entry
// fails; the tolerance absorbs rounding from the trigonometry inside rotate, lookAt and
// perspective.
bool near(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps)
                return false;
    return true;
}

// Uses the Euclidean length of the difference, not a per-component bound: an error of 1e-4 in each
// of three components gives a length of about 1.7e-4 and fails.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    return glm::length(a - b) <= eps;
}

// Identity, a translation by (1,2,3), a uniform scale by 2 and a 90° turn about +y. These do not
// commute, so the products in the table below tell whether push(M) and multiply(M) multiply on the
// right (top × M).
const glm::mat4 kI(1.0f);
const glm::mat4 kT = glm::translate(kI, glm::vec3(1, 2, 3));
const glm::mat4 kS = glm::scale(kI, glm::vec3(2, 2, 2));
const glm::mat4 kR = glm::rotate(kI, glm::radians(90.0f), glm::vec3(0, 1, 0));

} // namespace

TEST(MatrixStack, Operations)
{
    enum Op { PushCopy, PushProduct, Multiply, SetTop, Pop };
    struct Step {
        Op op;
        glm::mat4 m;
        std::size_t size;
        glm::mat4 top;
    };
    // Rows run in order on one stack, so each expectation depends on every row before it. For
    // example, after SetTop kT and PushProduct kS the top is kT*kS; the later pops walk back to kT
    // and then to the empty state, where top reads as identity.
    const Step steps[] = {
        {Pop, kI, 0, kI},               // popping an empty stack is harmless
        {PushCopy, kI, 1, kI},          // from an empty stack: identity
        {SetTop, kT, 1, kT},            // overwrite
        {PushProduct, kS, 2, kT * kS},  // push top × M
        {Multiply, kR, 2, kT * kS * kR}, // top × M in place
        {PushCopy, kI, 3, kT * kS * kR},
        {Pop, kI, 2, kT * kS * kR},
        {Pop, kI, 1, kT},
        {Pop, kI, 0, kI},
        {Multiply, kR, 1, kR}, // onto an empty stack: M itself
        {Pop, kI, 0, kI},
        {SetTop, kS, 1, kS}, // onto an empty stack: pushes
    };
    MatrixStack stack;
    // The final check expects the pop warning in the captured text, so log channels are switched
    // on with muteChannels(false) before the steps run.
    KitTest::CapturedStdout log;
    Kit::Utils::muteChannels(false);
    int index = 0;
    for (const Step& s : steps) {
        // Failures are tagged with the row index, because the same EXPECTs run for every row.
        SCOPED_TRACE(index++);
        switch (s.op) {
        case PushCopy: stack.push(); break;
        case PushProduct: stack.push(s.m); break;
        case Multiply: stack.multiply(s.m); break;
        case SetTop: stack.setTop(s.m); break;
        case Pop: stack.pop(); break;
        }
        EXPECT_EQ(stack.size(), s.size);
        EXPECT_EQ(stack.empty(), s.size == 0);
        EXPECT_TRUE(near(stack.top(), s.top)) << glm::to_string(stack.top());
    }
    // find is used instead of equality because the capture may hold other output. Only the first
    // row pops a truly empty stack.
    EXPECT_NE(log.text().find("Warning: MatrixStack::pop: the stack is empty\n"), std::string::npos);
}

TEST(MatrixStack, OneStackForTheWholeProcess)
{
    // the() hands out a smart pointer; comparing the raw pointers of two calls shows that both
    // calls reach one instance.
    MatrixStack::the()->setTop(kT);
    EXPECT_EQ(MatrixStack::the().get(), MatrixStack::the().get());
    EXPECT_TRUE(near(MatrixStack::the()->top(), kT));
    // Leaves the shared stack cleared so that kT does not carry over into other tests.
    MatrixStack::the()->clear();
}

TEST(Camera, Defaults)
{
    Camera camera;
    EXPECT_EQ(camera.getWidth(), 800);
    EXPECT_EQ(camera.getHeight(), 600);
    EXPECT_FLOAT_EQ(camera.getVerticalFieldOfView(), 75.0f);
    EXPECT_FLOAT_EQ(camera.getNearClippingPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera.getFarClippingPlane(), 10000.0f);
    EXPECT_TRUE(near(camera.getPosition(), {3, 2, 3}));
    EXPECT_TRUE(near(camera.getTarget(), {0, 0, 0}));
    EXPECT_TRUE(near(camera.getForwardDirection(), glm::normalize(glm::vec3(-3, -2, -3))));
    // The horizontal part of the forward direction is (-3, -3), which this camera reports as a yaw
    // of 45°.
    EXPECT_NEAR(camera.getYaw(), 45.0f, 1e-3);
    // The view drops 2 units over a horizontal distance of sqrt(3²+3²)=sqrt(18)≈4.243, so the
    // pitch is -atan(0.471)≈-25.2°.
    EXPECT_NEAR(camera.getPitch(), -glm::degrees(std::atan(2.0f / std::sqrt(18.0f))), 1e-3);
    EXPECT_NEAR(camera.getRoll(), 0.0f, 1e-3);

    EXPECT_TRUE(near(camera.getViewMatrix(), glm::lookAt(glm::vec3(3, 2, 3), glm::vec3(0), glm::vec3(0, 1, 0))));
    EXPECT_TRUE(near(camera.getProjectionMatrix(),
                     glm::perspective(glm::radians(75.0f), 800.0f / 600.0f, 0.1f, 10000.0f)));
    // The origin lands in the middle of the screen.
    glm::vec4 clip = camera.getProjectionMatrix() * camera.getViewMatrix() * glm::vec4(0, 0, 0, 1);
    // After the perspective divide, the target the camera looks at sits at x=y=0 in normalized
    // device coordinates.
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5);
}

TEST(Camera, ProjectionFollowsViewportAndSurvivesAnEmptyOne)
{
    Camera camera;
    camera.setViewport(1920, 1080);
    EXPECT_FLOAT_EQ(camera.getAspectRatio(), 1920.0f / 1080.0f);
    const glm::mat4 p = camera.getProjectionMatrix();
    // For a perspective matrix p[1][1] is 1/tan(fov/2); with 75° that is 1/tan(37.5°)≈1.303.
    // p[0][0] is that value divided by the aspect 1.778, about 0.733.
    EXPECT_NEAR(p[1][1], 1.0f / std::tan(glm::radians(37.5f)), 1e-5);
    EXPECT_NEAR(p[0][0], p[1][1] / (1920.0f / 1080.0f), 1e-5);
    camera.setWidth(0);
    camera.setHeight(0);
    // With zero width and height the aspect ratio reads as 1 rather than 0/0, which keeps the
    // projection matrix finite.
    EXPECT_FLOAT_EQ(camera.getAspectRatio(), 1.0f);
    EXPECT_TRUE(std::isfinite(camera.getProjectionMatrix()[0][0]));
}

TEST(Camera, AnglesFromTargetAndBack)
{
    struct Case {
        float yaw, pitch, roll;
    };
    // The cases include yaw past 90°, negative angles, steep pitch and a roll of 179°, close to
    // the point where the angle wraps.
    const Case cases[] = {
        {0, 0, 0}, {90, 0, 0}, {-135, 30, 0}, {10, -60, 25}, {170, 45, -80}, {0, 0, 179},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        Camera camera;
        camera.setPosition({5, 1, -2});
        camera.setYaw(c.yaw);
        camera.setPitch(c.pitch);
        camera.setRoll(c.roll);
        // The setters alone do not rebuild the axes; the frame is recomputed from the three angles
        // only by this call, after all of them are set.
        camera.updateLocalCoordinateSystemByOrientation();
        const glm::vec3 f = camera.getForwardDirection(), r = camera.getRightDirection(), u = camera.getUpDirection();
        EXPECT_NEAR(glm::dot(f, r), 0.0f, 1e-5);
        EXPECT_NEAR(glm::dot(f, u), 0.0f, 1e-5);
        // Together with the two dot products, r × f = u shows the frame is orthogonal and
        // right-handed.
        EXPECT_TRUE(near(glm::cross(r, f), u));
        EXPECT_NEAR(f.y, std::sin(glm::radians(c.pitch)), 1e-5) << "positive pitch looks up";

        // Aiming at a point ahead with the camera's own up gives the angles back.
        camera.setTarget(camera.getPosition() + 7.0f * f);
        // The target lies 7 units along f, so only its direction matters. Passing the camera's own
        // up vector as the hint should reproduce the roll.
        camera.updateLocalCoordinateSystemByTarget(u);
        EXPECT_NEAR(camera.getYaw(), c.yaw, 1e-2);
        EXPECT_NEAR(camera.getPitch(), c.pitch, 1e-2);
        EXPECT_NEAR(camera.getRoll(), c.roll, 1e-2);
        EXPECT_TRUE(near(camera.getUpDirection(), u));
    }
}

TEST(Camera, RollIsZeroWithALevelUpHintAndFollowsATiltedOne)
{
    Camera camera;
    camera.setPosition({0, 0, 0});
    camera.setTarget({0, 0, -10});
    // Looking along -z with a +y hint is the zero orientation: yaw 0 and roll 0.
    camera.updateLocalCoordinateSystemByTarget({0, 1, 0});
    EXPECT_NEAR(camera.getRoll(), 0.0f, 1e-4);
    EXPECT_NEAR(camera.getYaw(), 0.0f, 1e-4);
    // Up tilted towards +x: the right axis tilts down, a negative roll.
    camera.updateLocalCoordinateSystemByTarget({1, 1, 0});
    // The hint (1,1,0) is 45° from +y towards +x, which is read back as a roll of -45°.
    EXPECT_NEAR(camera.getRoll(), -45.0f, 1e-3);
    // Turning left by yaw 90 looks along -x.
    camera.setYaw(90);
    camera.setRoll(0);
    camera.updateLocalCoordinateSystemByOrientation();
    EXPECT_TRUE(near(camera.getForwardDirection(), {-1, 0, 0}));
}

TEST(Camera, DegenerateAimingKeepsAUsableFrame)
{
    Camera camera;
    const glm::vec3 forward = camera.getForwardDirection();
    camera.setTarget(camera.getPosition());
    // The call uses its default up hint; with the target on the position there is no direction to
    // aim along.
    camera.updateLocalCoordinateSystemByTarget();
    EXPECT_TRUE(near(camera.getForwardDirection(), forward)) << "target on the position: unchanged";

    // Straight down with a vertical hint: the old up axis serves as hint.
    camera.setPosition({0, 10, 0});
    camera.setTarget({0, 0, 0});
    // Here forward is parallel to the hint, so their cross product would be zero.
    camera.updateLocalCoordinateSystemByTarget({0, 1, 0});
    EXPECT_TRUE(near(camera.getForwardDirection(), {0, -1, 0}));
    EXPECT_NEAR(glm::length(camera.getRightDirection()), 1.0f, 1e-5);
    EXPECT_NEAR(glm::dot(camera.getRightDirection(), camera.getForwardDirection()), 0.0f, 1e-5);
    EXPECT_NEAR(camera.getPitch(), -90.0f, 1e-3);
    const glm::mat4 view = camera.getViewMatrix();
    // Every entry of the view matrix must be finite, which rules out NaNs from normalizing a
    // zero-length axis.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(view[c][r]));
}
