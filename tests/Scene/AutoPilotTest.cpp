#include "ControlsFixture.h"

#include "Scene/ControlAutoPilot.h"
#include "World/CollisionDetection.h"
#include "World/EntityType.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace ControlsTest;

namespace {
constexpr unsigned int kBlockerCode = 20;
constexpr unsigned int kRedItemCode = 1;
} // namespace

class AutoPilotTest : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ControlAutoPilot::timeWentBy = 0.0f;
    }
    void TearDown() override
    {
        ControlAutoPilot::dispose();
        ControlsFixture::TearDown();
    }

    // Puts an entity on lane `lane` of the ship's track, `distance` units
    // ahead of the ship.
    void placeAhead(unsigned int lane, float distance, unsigned int typeCode = kBlockerCode)
    {
        Track* track = player->mLane->getTrack();
        const float along = player->mDelta * track->getLength() + distance;
        const int sample = static_cast<int>(std::lround(along / track->getLength() *
                                                        static_cast<float>(track->getPolylineResolution() - 1)));
        track->addEntity(sample, lane, 0.0f, typeCode);
    }

    // Lets the autopilot decide now, then flies on with an untouched keyboard
    // until the lane change is done.
    void decideAndFly()
    {
        ControlAutoPilot::timeWentBy = 0.99f;
        ControlAutoPilot::Instance()->update(0.016f, scene);
        frames(150, 0.016f);
    }

    void moveToLane(int index)
    {
        player->mLane = player->mLane->getTrack()->getLanes()[static_cast<std::size_t>(index)];
        player->updatePosition();
    }
};

// The probe answers the first of its ten points, 5 units apart, that touches a
// blocker; items do not count, and a side without a lane is the own lane.
TEST_F(AutoPilotTest, ProbeFindsTheNextBlockerAhead)
{
    EXPECT_EQ(blockerCloseby(scene, false, false), ControlAutoPilot::kNoBlocker);
    placeAhead(3, 20.0f);
    placeAhead(2, 45.0f);
    placeAhead(4, 10.0f, kRedItemCode);
    EXPECT_EQ(blockerCloseby(scene, false, false), 3);
    EXPECT_EQ(blockerCloseby(scene, true, false), 8);
    EXPECT_EQ(blockerCloseby(scene, false, true), ControlAutoPilot::kNoBlocker) << "an item is no blocker";
    EXPECT_EQ(blockerCloseby(scene, true, true), 8) << "left wins";

    // Between two probe points and right in front: still seen.
    placeAhead(4, 12.5f);
    EXPECT_EQ(blockerCloseby(scene, false, true), 2);
    placeAhead(1, 2.0f);
    moveToLane(2);
    EXPECT_EQ(blockerCloseby(scene, true, false), 0);

    moveToLane(5);
    EXPECT_EQ(blockerCloseby(scene, false, true), blockerCloseby(scene, false, false));
    // Beyond 50 units nothing is seen.
    placeAhead(5, 70.0f);
    EXPECT_EQ(blockerCloseby(scene, false, false), ControlAutoPilot::kNoBlocker);
}

// One decision a second; each presses SPACE, so the ship fires while it
// holds rockets.
TEST_F(AutoPilotTest, DecidesOnceASecondAndFires)
{
    player->setMissile(2);
    ControlAutoPilot* pilot = ControlAutoPilot::Instance();
    const float delta = player->mDelta;
    for (int i = 0; i < 3; ++i)
        pilot->update(0.3f, scene);
    EXPECT_EQ(rocketsInFlight(), 0u);
    EXPECT_EQ(player->mDelta, delta) << "the autopilot does not move the ship forward";
    pilot->update(0.2f, scene);
    EXPECT_EQ(rocketsInFlight(), 1u);
    EXPECT_EQ(ControlAutoPilot::timeWentBy, 0.0f);
    EXPECT_FALSE(keyboardControl->mPaused);
    pilot->update(1.0f, scene);
    EXPECT_EQ(rocketsInFlight(), 2u);
    pilot->update(1.0f, scene);
    EXPECT_EQ(rocketsInFlight(), 2u);
    EXPECT_FALSE(keyboard->isSomeKeyPressed()) << "the viewer's keyboard stays untouched";
}

// A blocker ahead: left when the left lane is free, else right, even into a
// blocker; on the left edge right.
TEST_F(AutoPilotTest, DodgesABlockerAhead)
{
    struct Case {
        const char* name;
        int startLane;
        std::vector<std::pair<unsigned int, float>> blockers;
        int expectedLane;
    };
    const std::vector<Case> cases{
        {"left lane free", 3, {{3, 20.0f}}, 2},
        {"left lane blocked", 3, {{3, 20.0f}, {2, 40.0f}}, 4},
        {"both sides blocked", 3, {{3, 20.0f}, {2, 40.0f}, {4, 15.0f}}, 4},
        {"left edge", 0, {{0, 30.0f}}, 1},
        {"right edge, left free", 5, {{5, 30.0f}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildScene(courseWith({}));
        moveToLane(c.startLane);
        for (auto [lane, distance] : c.blockers)
            placeAhead(lane, distance);
        decideAndFly();
        EXPECT_EQ(laneIndex(), c.expectedLane);
    }
}

// With nothing ahead the decision follows two draws of rand(): k =
// ceil(rand() * dt); a k that is a multiple of 5 steers, an even second draw
// to the left lane when it is free, otherwise to the right lane when that is
// free.
TEST_F(AutoPilotTest, RandomLaneChangesFollowTheDraws)
{
    const float dt = 0.016f;
    int lefts = 0, rights = 0, stays = 0;
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const bool leftBlocked = seed % 3 == 0;
        buildScene(courseWith({}));
        if (leftBlocked)
            placeAhead(2, 40.0f);

        std::srand(seed);
        const int k = static_cast<int>(std::ceil(static_cast<float>(std::rand()) * dt));
        int expected = 0;
        if (k % 5 == 0) {
            if (std::rand() % 2 == 0 && !leftBlocked)
                expected = -1;
            else
                expected = 1;
        }

        std::srand(seed);
        ControlAutoPilot::timeWentBy = 1.0f - dt;
        ControlAutoPilot::Instance()->update(dt, scene);
        EXPECT_EQ(keyboardControl->mLaneGoal, expected);
        (expected < 0 ? lefts : expected > 0 ? rights : stays)++;
        // The shared steering memory carries the press into the next run.
        ControlPlayer::sharedState() = ControlPlayer::SharedState();
    }
    EXPECT_GT(lefts, 0);
    EXPECT_GT(rights, 0);
    EXPECT_GT(stays, 20) << "most decisions keep the lane";
}

// The autopilot presses keys, so it flies the keyboard control whatever
// PLAYER_Controller names: the mouse control, or the empty slot of the Wii
// remote, would neither fire nor steer.
TEST_F(AutoPilotTest, FliesTheKeyboardControlWhateverTheControllerSetting)
{
    for (int controller : {0, 1, 2}) {
        SCOPED_TRACE(controller);
        buildScene(courseWith({}));
        Settings<int>::the()->set("PLAYER_Controller", controller);
        moveToLane(3);
        player->setMissile(3);
        placeAhead(3, 20.0f);
        decideAndFly();
        EXPECT_EQ(rocketsInFlight(), 1u) << "fired";
        EXPECT_EQ(laneIndex(), 2) << "dodged to the free left lane";
    }
    Settings<int>::the()->set("PLAYER_Controller", 0);
}
