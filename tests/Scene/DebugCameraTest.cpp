/*
 * Tests drive ControlCameraUnreal with a real camera and a fake keyboard and mouse, and check how
 * drags and keys move and turn the camera. Each test first calls place, which sets the camera at a
 * spot with its target ten units ahead. It then feeds updates through drag or a local frame
 * lambda. The last test checks that the base ControlCamera moves nothing.
 */
#include "Keyboard.h"
#include "Kit/Scene/Camera.h"
#include "Mouse.h"
#include "Scene/ControlCameraUnreal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The scene's debug camera on a camera at a given place, looking along -z.
class DebugCameraTest : public ::testing::Test
{
protected:
    // The local axes are rebuilt before the forward direction is read, so that the target matches
    // the yaw and pitch just set.
    void place(const glm::vec3& position, float pitch = 0.0f)
    {
        camera->setPosition(position);
        camera->setYaw(0.0f);
        camera->setPitch(pitch);
        camera->updateLocalCoordinateSystemByOrientation();
        camera->setTarget(position + camera->getForwardDirection() * 10.0f);
    }

    // The update uses a time step of zero, so only the mouse movement can move the camera, not
    // time-based key travel.
    void drag(int dx, int dy, bool left, bool right)
    {
        mouse->setRelativeMovement(dx, dy);
        if (left)
            mouse->setButtonPressed(MOUSE_LEFT);
        if (right)
            mouse->setButtonPressed(MOUSE_RIGHT);
        control.update(0.0f, keyboard, mouse);
    }

    std::shared_ptr<Kit::Scene::Camera> camera = std::make_shared<Kit::Scene::Camera>();
    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    std::shared_ptr<Mouse> mouse = std::make_shared<Mouse>();
    ControlCameraUnreal control{camera, 10.0f, 0.5f, 0.05f, 100.0f};
};

void expectNear(const glm::vec3& a, const glm::vec3& b)
{
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << a.x << " " << a.y << " " << a.z;
}

} // namespace

TEST_F(DebugCameraTest, PanningSpeedsUpWithHeightOnly)
{
    struct Case {
        float height;
        float perUnit;
    };
    // A 10-unit drag moves 0.5 at heights 50, 100 and -300 but 1.0 at height 200. So the pan rate
    // per unit grows only above some height, and the target keeps its (0,0,-10) offset.
    for (const Case& c : {Case{50.0f, 0.05f}, Case{100.0f, 0.05f}, Case{200.0f, 0.1f}, Case{-300.0f, 0.05f}}) {
        place(glm::vec3(0.0f, c.height, 0.0f));
        drag(10, 0, true, true);
        expectNear(camera->getPosition(), glm::vec3(10.0f * c.perUnit, c.height, 0.0f));
        expectNear(camera->getTarget() - camera->getPosition(), glm::vec3(0, 0, -10));
    }
    place(glm::vec3(0.0f, 50.0f, 0.0f));
    // A vertical drag of 4 lowers the camera by 4 × 0.05 = 0.2.
    drag(0, 4, true, true);
    expectNear(camera->getPosition(), glm::vec3(0.0f, 50.0f - 0.2f, 0.0f));
}

TEST_F(DebugCameraTest, WalkingNeverChangesTheHeight)
{
    for (float pitch : {0.0f, 30.0f, -60.0f, 89.0f}) {
        place(glm::vec3(1.0f, 20.0f, 2.0f), pitch);
        // A left-only drag of -10 walks 0.5 units flat along the ground, whatever the pitch.
        drag(0, -10, true, false);
        EXPECT_FLOAT_EQ(camera->getPosition().y, 20.0f) << pitch;
        const glm::vec3 moved = camera->getPosition() - glm::vec3(1.0f, 20.0f, 2.0f);
        EXPECT_NEAR(glm::length(moved), 0.5f, 1e-4f) << pitch;
    }
}

TEST_F(DebugCameraTest, LookingStraightUpOrDownSkipsTheWalk)
{
    // At ±90 degrees the view has no horizontal part, so there is no direction to walk along; the
    // position must stay put and stay finite.
    for (float pitch : {90.0f, -90.0f}) {
        place(glm::vec3(0.0f, 20.0f, 0.0f), pitch);
        drag(0, 10, true, false);
        const glm::vec3 p = camera->getPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << pitch;
        expectNear(p, glm::vec3(0.0f, 20.0f, 0.0f));
        const glm::vec3 t = camera->getTarget();
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z));
    }
}

TEST_F(DebugCameraTest, FreeLookTurnsAndKeepsTheTargetDistance)
{
    place(glm::vec3(0.0f));
    // A right-only drag turns by -0.5 degrees per unit: dx -180 gives yaw 90 and dy 20 gives pitch
    // -10.
    drag(-180, 20, false, true);
    EXPECT_FLOAT_EQ(camera->getYaw(), 90.0f);
    EXPECT_FLOAT_EQ(camera->getPitch(), -10.0f);
    expectNear(camera->getPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(camera->getTarget()), 10.0f, 1e-4f);
    expectNear(glm::normalize(camera->getTarget()), camera->getForwardDirection());
}

TEST_F(DebugCameraTest, MouseWithoutButtonsDoesNotMove)
{
    place(glm::vec3(1, 2, 3));
    drag(30, 40, false, false);
    expectNear(camera->getPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(camera->getYaw(), 0.0f);
}

TEST_F(DebugCameraTest, KeysMoveAlongTheViewAndCtrlIsTenTimesFaster)
{
    place(glm::vec3(0.0f));
    // One frame: the camera's update, then the keys age as at a frame's end.
    const auto frame = [&](float t) {
        control.update(t, keyboard, mouse);
        keyboard->updateToPressedUnchanged();
    };
    // W and S held together cancel each other out.
    keyboard->setKeyPressed(KEY_W);
    keyboard->setKeyPressed(KEY_S);
    frame(1.0f);
    expectNear(camera->getPosition(), glm::vec3(0.0f));

    keyboard->setKeyReleased(KEY_S);
    // W with Ctrl for one second moves 100 units, ten times the 10 units per second without it.
    keyboard->setKeyPressed(KEY_CTRL);
    frame(1.0f);
    expectNear(camera->getPosition(), glm::vec3(0, 0, -100));

    keyboard->setKeyReleased(KEY_W);
    keyboard->setKeyReleased(KEY_CTRL);
    keyboard->setKeyPressed(KEY_D);
    // D for half a second moves +5 in x, and A moves it back. The target keeps its offset, ending
    // at z -110.
    frame(0.5f);
    expectNear(camera->getPosition(), glm::vec3(5, 0, -100));
    keyboard->setKeyReleased(KEY_D);
    keyboard->setKeyPressed(KEY_A);
    frame(0.5f);
    expectNear(camera->getPosition(), glm::vec3(0, 0, -100));
    expectNear(camera->getTarget(), glm::vec3(0, 0, -110));
}

TEST(ControlCameraTest, TheBaseMovesNothing)
{
    auto camera = std::make_shared<Kit::Scene::Camera>();
    ControlCamera control(camera);
    auto keyboard = std::make_shared<Keyboard>();
    keyboard->setKeyPressed(KEY_W);
    control.update(1.0f, keyboard, std::make_shared<Mouse>());
    // Even with W held, the camera stays at (3,2,3), where a new camera starts.
    EXPECT_EQ(camera->getPosition(), glm::vec3(3, 2, 3));
    EXPECT_EQ(control.getCamera(), camera);
}
