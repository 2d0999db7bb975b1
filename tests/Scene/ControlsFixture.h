#pragma once

#include "FakeWiiDevice.h"
#include "SceneGameFixture.h"

#include "Keyboard.h"
#include "Mouse.h"
#include "Scene/ControlPlayerKeyboard.h"
#include "Scene/ControlAutoPilot.h"
#include "Scene/ControlPlayerMouse.h"
#include "Scene/TuningValues.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "World/CollisionDetection.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace ControlsTest {

// A blocker (or other entity) to place: polyline sample, lane, type code.
struct Placement {
    int sample;
    unsigned int lane;
    unsigned int typeCode;
};

// A straight six-lane course across every chunk with the given entities on
// every generated chunk (none by default).
inline SceneGame::ChunkFiller courseWith(std::vector<Placement> placements)
{
    return [placements](Chunk& chunk, GeneratorConfiguration& configuration) {
        Track* track = SceneGameTest::layBareStraightTrack(chunk, configuration,
                                                           chunk.getBoundsMax().x - chunk.getBoundsMin().x);
        for (const Placement& p : placements)
            track->addEntity(p.sample, p.lane, 0.0f, p.typeCode);
    };
}

// A scene on a straight course, its Player reset for a run (middle lane,
// speed 10), keyboard and mouse controls in their slots and a Wii remote
// controller of its own without a thread. Runs in the data folder, so the
// sounds are the game's own.
class ControlsFixture : public SceneGameTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_EQ(::chdir(TORUNA_TEST_DATA_DIR), 0);
        ControlPlayer::sharedState() = ControlPlayer::SharedState();
        WiiControllerSingleton::clearActionFlags();
        Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
        Settings<int>::the()->set("PLAYER_Controller", 0);
        loadTuningValuesFromSettings();
        auto owned = std::make_unique<WiiTest::FakeWiiBackend>();
        wiiBackend = owned.get();
        wii = std::make_unique<WiiControllerSingleton>(std::move(owned), false);
        wii->setKeyboard(keyboard);
        buildScene(courseWith({}));
    }

    void TearDown() override
    {
        ControlPlayer::comboCheat() = nullptr;
        WiiControllerSingleton::clearActionFlags();
        scene.reset();
    }

    void buildScene(SceneGame::ChunkFiller filler, unsigned int seed = 7)
    {
        scene.reset();
        scene = SceneGame::create(seed);
        scene->setResourceLoader(std::make_shared<WorldObjectsTest::NoFilesLoader>());
        scene->setChunkFiller(std::move(filler));
        scene->init();
        scene->reset();
        player = scene->mPlayer.get();
        player->reset();
        player->updatePosition();
        keyboardControl = std::dynamic_pointer_cast<ControlPlayerKeyboard>(scene->mPlayerControls[0]);
        mouseControl = std::dynamic_pointer_cast<ControlPlayerMouse>(scene->mPlayerControls[1]);
        ASSERT_TRUE(keyboardControl && mouseControl);
        keyboardControl->setWiiController(wii.get());
        mouseControl->setWiiController(wii.get());
    }

    // One frame of n sub-steps of dt with the given control (the keyboard
    // control unless named); then the keys age as after every frame.
    void frame(int substeps = 1, float dt = 0.01f, ControlPlayer* control = nullptr)
    {
        // What the Wii remote handed over arrives at the frame's start.
        MainThreadQueue::runPending();
        ControlPlayer* active = control ? control : keyboardControl.get();
        for (int i = 0; i < substeps; ++i)
            active->update(dt, keyboard, mouse, scene);
        keyboard->updateToPressedUnchanged();
        scene->updateChunks();
    }

    void frames(int n, float dt = 0.01f, ControlPlayer* control = nullptr)
    {
        for (int i = 0; i < n; ++i)
            frame(1, dt, control);
    }

    // What a demo flight came to.
    struct DemoFlight {
        float seconds = 0.0f;
        float score = 0.0f;
        // Chunks flown through.
        unsigned int chunks = 0;
    };

    // A demo run on the scene as built, with rand() seeded from seed, at 60
    // frames a second until no life is left or the time is up. Each frame the
    // autopilot (when asked) decides, the ship moves in sub-steps of at most
    // one unit with the contact test after each and onHit gets every entity
    // it touches, then the Player ages, the keys age and the chunks stream.
    DemoFlight flyDemo(unsigned int seed, bool autopilot, float limitSeconds,
                       const std::function<void(Entity*)>& onHit)
    {
        std::srand(seed);
        ControlAutoPilot::timeWentBy = 0.0f;
        DemoFlight flight;
        const unsigned int firstChunk = player->getChunk()->getId();
        const float dt = 1.0f / 60.0f;
        std::vector<Entity*> hits;
        while (flight.seconds < limitSeconds && player->getLives() > 0) {
            if (autopilot)
                ControlAutoPilot::Instance()->update(dt, scene);
            const int substeps = std::max(1, static_cast<int>(std::ceil(dt * player->getSpeed())));
            for (int i = 0; i < substeps && player->getLives() > 0; ++i) {
                keyboardControl->update(dt / static_cast<float>(substeps), keyboard, mouse, scene);
                CollisionDetection::check(player, scene->mColliders, hits);
                for (Entity* hit : hits)
                    onHit(hit);
            }
            player->update(dt);
            keyboard->updateToPressedUnchanged();
            scene->updateChunks();
            flight.seconds += dt;
        }
        flight.score = player->getScore();
        flight.chunks = player->getChunk()->getId() - firstChunk;
        return flight;
    }

    // The index of the ship's lane on its track (0 the leftmost).
    int laneIndex() const
    {
        const auto& lanes = player->mLane->getTrack()->getLanes();
        return static_cast<int>(std::find(lanes.begin(), lanes.end(), player->mLane) - lanes.begin());
    }

    std::size_t rocketsInFlight() const { return scene->mMovingEntities.size(); }

    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    std::shared_ptr<Mouse> mouse = std::make_shared<Mouse>();
    WiiTest::FakeWiiBackend* wiiBackend = nullptr;
    std::unique_ptr<WiiControllerSingleton> wii;
    std::shared_ptr<SceneGame> scene;
    Player* player = nullptr;
    std::shared_ptr<ControlPlayerKeyboard> keyboardControl;
    std::shared_ptr<ControlPlayerMouse> mouseControl;
};

} // namespace ControlsTest
