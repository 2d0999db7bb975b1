// Demo runs as a visitor sees them: the game's generated course filled by its
// own entity generator, every hit handled by the entity's own script, and
// the autopilot at the controls. The figures go to the test's output.
#include "ControlsFixture.h"
#include "LuaTestSupport.h"

#include "Kit/Utils/Log.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "Scene/ControlAutoPilot.h"
#include "World/EntityType.h"

#include <algorithm>
#include <cstdio>

using namespace ControlsTest;

class DemoScriptsTest : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        lua = std::make_unique<LuaSystem>();
        LuaComboManager::setSource([this] { return combo; });
        Kit::Utils::debug().mute();
    }
    void TearDown() override
    {
        ControlAutoPilot::dispose();
        LuaComboManager::setSource(nullptr);
        ControlsFixture::TearDown();
        lua.reset();
        Kit::Utils::debug().unmute();
    }

    struct Result {
        float seconds = 0.0f;
        float score = 0.0f;
        unsigned int chunks = 0;
        int blockers = 0;
    };

    // Until the last life is gone or the time is up; the ship's hits run
    // their scripts and the hit entity goes, as in a run.
    Result fly(unsigned int seed, bool autopilot, float limitSeconds)
    {
        buildScene(nullptr, seed);
        Result result;
        const DemoFlight flight = flyDemo(seed, autopilot, limitSeconds, [&](Entity* hit) {
            const EntityType* type = hit->getEntityType();
            if (type && type->getColor() == 0)
                ++result.blockers;
            if (type && !type->scriptName.empty())
                LuaSystem::runPlayerCollisionScript(type->scriptName, player, hit, &state, scene.get());
            scene->deleteEntity(hit, true);
        });
        result.seconds = flight.seconds;
        result.score = flight.score;
        result.chunks = flight.chunks;
        return result;
    }

    std::unique_ptr<LuaSystem> lua;
    LuaTest::FakeGameState state;
    std::shared_ptr<LuaTest::FakeComboManager> combo = std::make_shared<LuaTest::FakeComboManager>();
};

// How long a demo run may last here (kept short for the test suite; the
// longest run of the ten seeds lasts about six minutes).
constexpr float kDemoLimit = 150.0f;

TEST_F(DemoScriptsTest, TenSeededDemoRunsWithTheGamesScripts)
{
    Result autopilot, straight;
    for (unsigned int seed = 1; seed <= 10; ++seed) {
        const Result alone = fly(seed, false, 90.0f);
        const Result piloted = fly(seed, true, kDemoLimit);
        std::printf("scripted demo seed %2u: autopilot %6.1f s, %2u chunks, score %8.0f, %d blockers hit | "
                    "straight on %5.1f s, score %8.0f, %d blockers hit\n",
                    seed, piloted.seconds, piloted.chunks, piloted.score, piloted.blockers, alone.seconds,
                    alone.score, alone.blockers);
        autopilot.seconds += piloted.seconds;
        autopilot.blockers += piloted.blockers;
        straight.seconds += alone.seconds;
        straight.blockers += alone.blockers;
    }
    std::printf("scripted demo: autopilot %.1f s a run, a blocker every %.0f s; straight on a blocker every %.0f s\n",
                autopilot.seconds / 10.0f, autopilot.seconds / std::max(1, autopilot.blockers),
                straight.seconds / std::max(1, straight.blockers));
    // The autopilot meets blockers less often than a ship that flies straight on.
    EXPECT_LT(static_cast<float>(autopilot.blockers) / autopilot.seconds,
              static_cast<float>(straight.blockers) / straight.seconds);
}
