// The game scene's logic per frame, without drawing: the ship flies along its
// lanes, rockets fly ahead of it, and the scene streams its chunks (track
// generation, entity placement, asteroid clearing, dropping and culling).
//
// BM_SceneFrame averages every frame of a long flight at play speed.
// BM_ChunkFrame looks at the frames that make a chunk: their mean and worst,
// and how much of it the generator (tracks and entities) takes.
//
// Entities are placed by a stand-in for the entity script with its density
// (an item about every 35 samples, a background asteroid about every 120).
// Times are processor time of this thread.
#include "Kit/Utils/Log.h"
#include "Scene/GeneratorConfiguration.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/TrackGenerator.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/EntityLane.h"
#include "World/EntityResourceLoaderNone.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void placeEntities(Chunk& chunk, unsigned int, unsigned int, unsigned int seed)
{
    std::srand(seed);
    for (Track* track : chunk.getTracks()) {
        const auto samples = static_cast<int>(track->getPolyline().size());
        const auto lanes = static_cast<unsigned int>(track->getLanes().size());
        if (lanes == 0)
            continue;
        static const unsigned int codes[] = {1, 2, 3, 4, 5, 6, 14, 20, 20, 8, 9};
        for (int i = 20; i < samples; i += 35)
            track->addEntity(i, static_cast<unsigned int>(std::rand()) % lanes, 0.0f,
                             codes[static_cast<unsigned int>(std::rand()) % 11]);
        for (int i = 60; i < samples; i += 120)
            track->addEntity(i, static_cast<unsigned int>(std::rand()) % lanes, 0.0f,
                             40 + static_cast<unsigned int>(std::rand()) % 7);
    }
}

// A scene with the game's start-up (types without models), the stand-in
// entity placement, a run begun; the generator's own time is summed.
struct Flight {
    explicit Flight(unsigned int seed)
    {
        registerSettingsTable();
        TrackGenerator::setEntityGeneration(placeEntities);
        scene = SceneGame::create(seed);
        scene->setResourceLoader(std::make_shared<EntityResourceLoaderNone>());
        scene->setChunkFiller([this](Chunk& chunk, GeneratorConfiguration& configuration) {
            const double start = threadSeconds();
            TrackGenerator generator(configuration);
            generator.fillChunk(chunk);
            generatorSeconds += threadSeconds() - start;
        });
        scene->init();
        scene->reset();
        scene->mPlayer->reset();
    }
    ~Flight() { TrackGenerator::setEntityGeneration(nullptr); }

    // One frame: the ship moves on by units, rockets fly, the chunks stream.
    // Returns whether a chunk was made.
    bool frame(float units, float dt)
    {
        Player& ship = *scene->mPlayer;
        ship.mDelta += units * ship.mLane->getInvLength();
        while (ship.mDelta > 1.0f && ship.mLane->getSuccessor()) {
            ship.mDelta -= 1.0f;
            ship.mLane = ship.mLane->getSuccessor();
        }
        ship.updatePosition();
        if (++frames % 90 == 0) {
            auto* rocket = new EntityLane(nullptr, ship.getLaneSample(0.0f), ship.mLane, ship.mDelta);
            rocket->mSpeed = 200.0f;
            scene->mFreeEntities.push_back(rocket);
            scene->mEntities.push_back(rocket);
            scene->mMovingEntities.push_back(rocket);
        }
        scene->mTime += dt;
        for (EntityLane* moving : scene->mMovingEntities)
            moving->update(dt);
        const std::size_t chunks = scene->mChunks.size();
        const unsigned int newest = scene->mChunks.back()->getId();
        scene->updateChunks();
        return scene->mChunks.size() > chunks || scene->mChunks.back()->getId() != newest;
    }

    std::shared_ptr<SceneGame> scene;
    double generatorSeconds = 0.0;
    long frames = 0;
};

// 60 frames a second at speed 120: two units a frame, 500 frames a chunk.
void BM_SceneFrame(benchmark::State& state)
{
    Kit::Utils::muteChannels(true);
    double all = 0.0;
    double plain = 0.0;
    double worstPlain = 0.0;
    long frames = 0;
    long plainFrames = 0;
    unsigned int seed = 1;
    for (auto _ : state) {
        Flight flight(seed++);
        double total = 0.0;
        for (int i = 0; i < 12000; ++i) {
            const double start = threadSeconds();
            const bool made = flight.frame(2.0f, 1.0f / 60.0f);
            const double took = threadSeconds() - start;
            total += took;
            ++frames;
            if (!made) {
                plain += took;
                ++plainFrames;
                worstPlain = std::max(worstPlain, took);
            }
        }
        all += total;
        state.SetIterationTime(total / 12000.0);
    }
    state.counters["mean_ms"] = all / static_cast<double>(frames) * 1e3;
    state.counters["mean_plain_ms"] = plain / static_cast<double>(std::max(1L, plainFrames)) * 1e3;
    state.counters["worst_plain_ms"] = worstPlain * 1e3;
    Kit::Utils::muteChannels(false);
}

// Fast flights through the first levels of several runs: every frame that
// makes a chunk, its total and the generator's share.
void BM_ChunkFrame(benchmark::State& state)
{
    Kit::Utils::muteChannels(true);
    double sum = 0.0;
    double worst = 0.0;
    double generator = 0.0;
    double worstRest = 0.0;
    long made = 0;
    unsigned int seed = 100;
    for (auto _ : state) {
        Flight flight(seed++);
        double total = 0.0;
        long here = 0;
        while (flight.scene->getLevel() < 4) {
            const double generatorBefore = flight.generatorSeconds;
            const double start = threadSeconds();
            const bool chunk = flight.frame(40.0f, 1.0f / 60.0f);
            const double took = threadSeconds() - start;
            if (!chunk)
                continue;
            total += took;
            ++here;
            worst = std::max(worst, took);
            worstRest = std::max(worstRest, took - (flight.generatorSeconds - generatorBefore));
        }
        sum += total;
        made += here;
        generator += flight.generatorSeconds;
        state.SetIterationTime(total / static_cast<double>(std::max(1L, here)));
    }
    state.counters["mean_ms"] = sum / static_cast<double>(made) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["generator_share"] = generator / sum;
    state.counters["worst_without_generator_ms"] = worstRest * 1e3;
    Kit::Utils::muteChannels(false);
}

} // namespace

BENCHMARK(BM_SceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ChunkFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
