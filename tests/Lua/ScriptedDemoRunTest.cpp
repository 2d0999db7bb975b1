// Demo runs on the game's course as the scripts fill it and with the scripts'
// rules for every hit: the autopilot steers, each entity the ship touches runs
// its script and goes. Figures for tuning the rules go to the test's output.
#include "ControlsFixture.h"
#include "LuaTestSupport.h"

#include "CapturedStdout.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "Scene/ControlAutoPilot.h"
#include "Scene/TrackGenerator.h"
#include "World/EntityType.h"

#include <cstdio>
#include <map>
#include <memory>

using namespace ControlsTest;

namespace {

// The figures of one demo run. They are printed for tuning, and only a few of them are asserted.
struct RunFigures
{
    float seconds = 0.0f;
    float score = 0.0f;
    unsigned int chunks = 0;
    int level = 0;
    // Hit counts keyed by the colour value of the hit entity's type.
    std::map<int, int> hitsByKind;
};

class ScriptedDemoRun : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        system = std::make_unique<LuaSystem>();
        LuaComboManager::setSource([this] { return combo; });
    }

    // The combo source is cleared first because its lambda captures this. The autopilot is
    // disposed before the base fixture's teardown.
    void TearDown() override
    {
        LuaComboManager::setSource(nullptr);
        ControlAutoPilot::dispose();
        ControlsFixture::TearDown();
    }

    // A run until no life is left or the time is up.
    RunFigures fly(unsigned int seed, float limitSeconds)
    {
        // Every chunk of the scene is filled by a TrackGenerator built from the configuration that
        // buildScene passes in for this seed.
        buildScene([](Chunk& chunk, GeneratorConfiguration& configuration) {
            TrackGenerator generator(configuration);
            generator.fillChunk(chunk);
        },
                   seed);
        RunFigures figures;
        const DemoFlight flight = flyDemo(seed, true, limitSeconds, [&](Entity* hit) {
            const EntityType* type = hit->getEntityType();
            // Entities without a type or a script name are neither counted nor removed; the flight
            // just passes them.
            if (!type || type->scriptName.empty())
                return;
            // Counted before the script runs, so a script that fails still counts as a hit.
            ++figures.hitsByKind[type->getColor()];
            LuaSystem::runPlayerCollisionScript(type->scriptName, player, hit, &state, scene.get());
            // Deleted after its script, so an entity can trigger its script only once.
            scene->deleteEntity(hit, true);
        });
        figures.seconds = flight.seconds;
        figures.score = flight.score;
        figures.chunks = flight.chunks;
        // The level is read from the track under the ship's lane at the end of the flight.
        figures.level = player->mLane->getTrack()->getLevel();
        return figures;
    }

    std::unique_ptr<LuaSystem> system;
    LuaTest::FakeGameState state;
    std::shared_ptr<LuaTest::FakeComboManager> combo = std::make_shared<LuaTest::FakeComboManager>();
};

TEST_F(ScriptedDemoRun, TheAutopilotPlaysByTheScripts)
{
    // The capture sits in a unique_ptr so that it can end before the figures are printed. This
    // keeps the printf lines out of the checked text and visible in the output.
    auto log = std::make_unique<TestSupport::CapturedStdout>();
    std::vector<RunFigures> runs;
    for (unsigned int seed = 1; seed <= 4; ++seed)
        runs.push_back(fly(seed, 240.0f));
    const std::string text = log->text();
    log.reset();
    // The runner's error lines contain "Lua" ("Lua Error", "Lua-Skript"), so any script failure
    // during the four runs fails this check.
    EXPECT_EQ(text.find("Lua"), std::string::npos) << text.substr(0, 2000);

    int colours = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunFigures& r = runs[i];
        int colourHits = 0;
        // Kinds 1 to 6 are summed as colour items. The printf labels count kind 0 as blockers,
        // kind 14 as coins and the listed set as power-ups.
        for (int kind = 1; kind <= 6; ++kind)
            colourHits += r.hitsByKind.count(kind) ? r.hitsByKind.at(kind) : 0;
        colours += colourHits;
        std::printf("scripted demo seed %zu: %5.1f s, %2u chunks, level %d, score %8.0f, blockers %d, colour items %d, "
                    "coins %d, power-ups %d\n",
                    i + 1, r.seconds, r.chunks, r.level, r.score, r.hitsByKind.count(0) ? r.hitsByKind.at(0) : 0,
                    colourHits, r.hitsByKind.count(14) ? r.hitsByKind.at(14) : 0,
                    [&] {
                        int n = 0;
                        for (int kind : {7, 8, 9, 11, 13, 19})
                            n += r.hitsByKind.count(kind) ? r.hitsByKind.at(kind) : 0;
                        return n;
                    }());
        EXPECT_GT(r.score, 0.0f);
        EXPECT_GE(r.chunks, 1u);
    }
    // The total is checked over all four seeds, so a single run with no colour hits is allowed.
    EXPECT_GT(colours, 0);
}

} // namespace
