// A demo run is flown by the autopilot whatever control the player chose: it
// fires and steers round a blocker with the keyboard, mouse or Wii remote
// setting alike.
#include "GameStateFixture.h"

#include "Scene/ControlAutoPilot.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <algorithm>
#include <cmath>

using namespace GameStateTest;

namespace {

constexpr unsigned int kDemoBlockerCode = 20;

class GameDemoControls : public GameStateFixture
{
protected:
    void TearDown() override
    {
        ControlAutoPilot::dispose();
        Settings<int>::the()->set("PLAYER_Controller", 0);
        GameStateFixture::TearDown();
    }

    // A blocker on the ship's lane, `distance` units ahead of it along the
    // lane and its successors.
    void placeBlockerAhead(float distance)
    {
        Lane* lane = player->mLane;
        float along = player->mDelta * lane->getTrack()->getLength() + distance;
        while (along > lane->getTrack()->getLength() && lane->getSuccessor()) {
            along -= lane->getTrack()->getLength();
            lane = lane->getSuccessor();
        }
        Track* track = lane->getTrack();
        const auto& lanes = track->getLanes();
        const auto index = static_cast<unsigned int>(std::find(lanes.begin(), lanes.end(), lane) - lanes.begin());
        const int sample = static_cast<int>(std::lround(along / track->getLength() *
                                                        static_cast<float>(track->getPolylineResolution() - 1)));
        track->addEntity(sample, index, 0.0f, kDemoBlockerCode);
    }
};

} // namespace

TEST_F(GameDemoControls, TheAutopilotFliesTheDemoWithEveryControllerSetting)
{
    struct Case {
        const char* what;
        int controller;
    };
    for (const Case& c : {Case{"keyboard", 0}, Case{"mouse", 1}, Case{"Wii remote", 2}}) {
        SCOPED_TRACE(c.what);
        Settings<int>::the()->set("PLAYER_Controller", c.controller);
        manager->switchToState("StateGame", true);
        game->toggleDemoMode();
        // The run starts at the end of the course made so far; the next chunk
        // comes with the first frames.
        for (int i = 0; i < 60 && !player->mLane->getSuccessor(); ++i)
            gameFrame(1.0f / 60.0f);
        ASSERT_NE(player->mLane->getSuccessor(), nullptr);
        ControlAutoPilot::timeWentBy = 0.0f;
        player->setMissile(3);
        const int startLane = laneIndex();
        placeBlockerAhead(30.0f);
        ASSERT_NE(blockerCloseby(scene, false, false), ControlAutoPilot::kNoBlocker);

        // The first decision comes after a second, with the blocker some 20
        // units ahead; the lane change takes a few frames more.
        for (int i = 0; i < 100 && game->mDemoMode; ++i)
            gameFrame(1.0f / 60.0f);

        EXPECT_TRUE(game->mDemoMode) << "the demo still runs";
        EXPECT_LT(player->getMissile(), 3) << "the autopilot fired";
        EXPECT_EQ(laneIndex(), startLane - 1) << "the autopilot steered into the free lane on the left";
    }
}
