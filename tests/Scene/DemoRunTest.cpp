#include "ControlsFixture.h"

#include "Scene/ControlAutoPilot.h"
#include "World/CollisionDetection.h"
#include "World/EntityType.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace ControlsTest;

namespace {

// A straight six-lane course with a row of one or two blockers every 35
// units, on lanes drawn from the seed and the chunk (not from rand(), which
// belongs to the autopilot).
SceneGame::ChunkFiller blockerCourse(unsigned int seed)
{
    return [seed](Chunk& chunk, GeneratorConfiguration& configuration) {
        courseWith({})(chunk, configuration);
        Track* track = chunk.getTracks().back();
        std::mt19937 draw(seed * 7919u + static_cast<unsigned int>(chunk.getBoundsMin().x));
        const float length = track->getLength();
        const float last = static_cast<float>(track->getPolylineResolution() - 1);
        for (float at = 35.0f; at < length - 10.0f; at += 35.0f) {
            const int sample = static_cast<int>(at / length * last);
            const unsigned int first = draw() % 6;
            track->addEntity(sample, first, 0.0f, 20);
            if (draw() % 2 == 0)
                track->addEntity(sample, (first + 1 + draw() % 5) % 6, 0.0f, 20);
        }
    };
}

struct DemoResult {
    float seconds = 0.0f;
    float score = 0.0f;
    int hits = 0;
};

} // namespace

class DemoRunTest : public ControlsFixture
{
protected:
    void TearDown() override
    {
        ControlAutoPilot::dispose();
        ControlsFixture::TearDown();
    }

    // A demo run at 60 frames a second until the third blocker is hit (each
    // hit costs a life and removes the blocker) or the time is up. Without
    // the autopilot the ship flies straight on.
    DemoResult fly(unsigned int seed, bool autopilot, float limitSeconds)
    {
        buildScene(blockerCourse(seed), seed);
        std::srand(seed);
        ControlAutoPilot::timeWentBy = 0.0f;
        DemoResult result;
        const float dt = 1.0f / 60.0f;
        std::vector<Entity*> hits;
        while (result.seconds < limitSeconds && player->getLives() > 0) {
            if (autopilot)
                ControlAutoPilot::Instance()->update(dt, scene);
            const int substeps = std::max(1, static_cast<int>(std::ceil(dt * player->getSpeed())));
            for (int i = 0; i < substeps && player->getLives() > 0; ++i) {
                keyboardControl->update(dt / static_cast<float>(substeps), keyboard, mouse, scene);
                CollisionDetection::check(player, scene->mColliders, hits);
                for (Entity* hit : hits) {
                    if (hit->getEntityType() && hit->getEntityType()->getColor() == 0) {
                        ++result.hits;
                        player->changeLives(-1);
                        scene->deleteEntity(hit, true);
                    }
                }
            }
            keyboard->updateToPressedUnchanged();
            scene->updateChunks();
            result.seconds += dt;
        }
        result.score = player->getScore();
        return result;
    }
};

// Ten seeded demo runs: the autopilot outlives a ship that flies straight on,
// in total and on most seeds. The figures go to the test's output.
TEST_F(DemoRunTest, AutopilotOutlivesAStraightFlightOverTenSeeds)
{
    const float limit = 120.0f;
    float autopilotTotal = 0.0f, straightTotal = 0.0f;
    int better = 0;
    for (unsigned int seed = 1; seed <= 10; ++seed) {
        const DemoResult straight = fly(seed, false, limit);
        const DemoResult piloted = fly(seed, true, limit);
        std::printf("demo seed %2u: autopilot %6.1f s, score %8.0f, %d hits | straight on %5.1f s\n", seed,
                    piloted.seconds, piloted.score, piloted.hits, straight.seconds);
        autopilotTotal += piloted.seconds;
        straightTotal += straight.seconds;
        if (piloted.seconds > straight.seconds)
            ++better;
    }
    std::printf("demo mean: autopilot %.1f s, straight on %.1f s\n", autopilotTotal / 10.0f, straightTotal / 10.0f);
    EXPECT_GT(autopilotTotal, 2.0f * straightTotal);
    EXPECT_GE(better, 8);
}
