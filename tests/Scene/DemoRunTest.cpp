#include "ControlsFixture.h"

#include "Scene/ControlAutoPilot.h"
#include "Scene/TrackGenerator.h"
#include "World/EntityType.h"

#include <cstdio>
#include <random>

using namespace ControlsTest;

namespace {

// Rows of one or two blockers every 35 units on a track, on lanes drawn from
// the generator.
void placeBlockerRows(Track* track, std::mt19937& draw)
{
    const unsigned int lanes = static_cast<unsigned int>(track->getLanes().size());
    const float length = track->getLength();
    if (lanes == 0 || length <= 0.0f)
        return;
    const float last = static_cast<float>(track->getPolylineResolution() - 1);
    for (float at = 35.0f; at < length - 10.0f; at += 35.0f) {
        const int sample = static_cast<int>(at / length * last);
        const unsigned int first = draw() % lanes;
        track->addEntity(sample, first, 0.0f, 20);
        if (lanes > 2 && draw() % 2 == 0)
            track->addEntity(sample, (first + 1 + draw() % (lanes - 1)) % lanes, 0.0f, 20);
    }
}

// The game's own generated course (loops, helices, shuffles, wormholes ...)
// with blocker rows on every track that is no connector.
SceneGame::ChunkFiller generatedBlockerCourse(unsigned int seed)
{
    return [seed](Chunk& chunk, GeneratorConfiguration& configuration) {
        TrackGenerator generator(configuration);
        generator.fillChunk(chunk);
        std::mt19937 draw(seed * 7919u + static_cast<unsigned int>(chunk.getBoundsMin().x));
        for (Track* track : chunk.getTracks())
            if (!track->isConnector())
                placeBlockerRows(track, draw);
    };
}

// A straight six-lane course with a row of one or two blockers every 35
// units, on lanes drawn from the seed and the chunk (not from rand(), which
// belongs to the autopilot).
SceneGame::ChunkFiller blockerCourse(unsigned int seed)
{
    return [seed](Chunk& chunk, GeneratorConfiguration& configuration) {
        courseWith({})(chunk, configuration);
        std::mt19937 draw(seed * 7919u + static_cast<unsigned int>(chunk.getBoundsMin().x));
        placeBlockerRows(chunk.getTracks().back(), draw);
    };
}

struct DemoResult {
    float seconds = 0.0f;
    float score = 0.0f;
    int hits = 0;
    // Chunks flown through.
    unsigned int chunks = 0;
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

    // A demo run until the third blocker is hit (each hit costs a life and
    // removes the blocker) or the time is up. Without the autopilot the ship
    // flies straight on.
    DemoResult fly(SceneGame::ChunkFiller course, unsigned int seed, bool autopilot, float limitSeconds)
    {
        buildScene(std::move(course), seed);
        DemoResult result;
        const DemoFlight flight = flyDemo(seed, autopilot, limitSeconds, [&](Entity* hit) {
            if (hit->getEntityType() && hit->getEntityType()->getColor() == 0) {
                ++result.hits;
                player->changeLives(-1);
                scene->deleteEntity(hit, true);
            }
        });
        result.seconds = flight.seconds;
        result.score = flight.score;
        result.chunks = flight.chunks;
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
        const DemoResult straight = fly(blockerCourse(seed), seed, false, limit);
        const DemoResult piloted = fly(blockerCourse(seed), seed, true, limit);
        std::printf("demo seed %2u: autopilot %6.1f s, %2u chunks, score %8.0f, %d hits | straight on %5.1f s\n",
                    seed, piloted.seconds, piloted.chunks, piloted.score, piloted.hits, straight.seconds);
        autopilotTotal += piloted.seconds;
        straightTotal += straight.seconds;
        if (piloted.seconds > straight.seconds)
            ++better;
    }
    std::printf("demo mean: autopilot %.1f s, straight on %.1f s\n", autopilotTotal / 10.0f, straightTotal / 10.0f);
    EXPECT_GT(autopilotTotal, 2.0f * straightTotal);
    EXPECT_GE(better, 8);
}

// The same on the game's generated course: figures for the record, and the
// autopilot still outlives the straight flight in total.
TEST_F(DemoRunTest, AutopilotOnTheGeneratedCourse)
{
    const float limit = 120.0f;
    float autopilotTotal = 0.0f, straightTotal = 0.0f;
    for (unsigned int seed = 1; seed <= 10; ++seed) {
        const DemoResult straight = fly(generatedBlockerCourse(seed), seed, false, limit);
        const DemoResult piloted = fly(generatedBlockerCourse(seed), seed, true, limit);
        std::printf("generated seed %2u: autopilot %6.1f s, %2u chunks, score %8.0f, %d hits | straight on %5.1f s\n",
                    seed, piloted.seconds, piloted.chunks, piloted.score, piloted.hits, straight.seconds);
        if (piloted.seconds > 60.0f) {
            EXPECT_GT(piloted.chunks, 1u) << "the ship flies on, it does not stand at a lane's end";
        }
        autopilotTotal += piloted.seconds;
        straightTotal += straight.seconds;
    }
    std::printf("generated mean: autopilot %.1f s, straight on %.1f s\n", autopilotTotal / 10.0f,
                straightTotal / 10.0f);
    EXPECT_GT(autopilotTotal, straightTotal);
}
