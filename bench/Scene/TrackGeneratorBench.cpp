// Filling one chunk with track: partition, shapes, smoothing, the Track polylines,
// lanes and every join; and the same with the entity script (EntityGenerator.lua
// placing items, blockers and decorations on every track), as the game makes a
// chunk while the ship flies. Each benchmark fills one chunk for each of 40
// scene seeds at one level (after a chunk of the same level, so the border join
// is the real one) and reports the mean and the worst chunk; the worst over all
// levels is what a frame of the game can meet. Times are processor time of the
// generating thread. The script runs from the data folder (bench.sh).
#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"
#include "Settings/SettingsTable.h"
#include "World/EntityResourceLoaderNone.h"
#include "World/EntityTypeTable.h"
#include "World/WorldScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// Processor time of this thread in seconds: the work of one chunk, without the
// waits of a machine that is busy with other things.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What is timed of a chunk.
enum class Work { Track, TrackAndEntities, EntitiesOnly };

// The entity types (without models) and the settings the script reads.
void prepareEntities()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerSettingsTable();
    EntityResourceLoaderNone loader;
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
}

void fillChunks(benchmark::State& state, bool wormhole, Work work)
{
    Kit::Utils::muteChannels(true);
    std::unique_ptr<LuaSystem> scripts;
    if (work != Work::Track) {
        prepareEntities();
        scripts = std::make_unique<LuaSystem>();
    }
    GeneratorConfiguration configuration;
    configuration.mLevel = static_cast<std::uint32_t>(state.range(0));
    configuration.mDifficulty = static_cast<std::int32_t>(state.range(1));
    double worst = 0.0;
    double sum = 0.0;
    long chunks = 0;
    for (auto _ : state) {
        double total = 0.0;
        for (std::int64_t seed = 0; seed < 40; ++seed) {
            TrackCourse course(seed * 811 + 5);
            configuration.mWormholeChunk = false;
            course.appendChunk(configuration);
            configuration.mWormholeChunk = wormhole;
            double start = 0.0;
            if (work == Work::EntitiesOnly) {
                // The script once more on a filled chunk.
                Chunk& chunk = course.appendChunk(configuration);
                start = threadSeconds();
                LuaSystem::generateEntities(chunk, static_cast<unsigned int>(configuration.mDifficulty),
                                            configuration.mLevel, static_cast<unsigned int>(seed));
            } else {
                start = threadSeconds();
                course.appendChunk(configuration);
            }
            const double took = threadSeconds() - start;
            total += took;
            worst = std::max(worst, took);
            ++chunks;
        }
        sum += total;
        state.SetIterationTime(total);
    }
    state.counters["mean_ms"] = sum / static_cast<double>(chunks) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    scripts.reset();
    Kit::Utils::muteChannels(false);
}

void BM_FillChunk(benchmark::State& state)
{
    fillChunks(state, false, Work::Track);
}

void BM_FillLevelChunk(benchmark::State& state)
{
    fillChunks(state, true, Work::Track);
}

void BM_FillChunkWithEntities(benchmark::State& state)
{
    fillChunks(state, false, Work::TrackAndEntities);
}

void BM_FillLevelChunkWithEntities(benchmark::State& state)
{
    fillChunks(state, true, Work::TrackAndEntities);
}

void BM_EntityScriptOnly(benchmark::State& state)
{
    fillChunks(state, false, Work::EntitiesOnly);
}

} // namespace

// Levels 0 (straights only) to 5 (every shape); difficulty 5 (the start) and 60
// (largest wander and randomise amplitude).
BENCHMARK(BM_FillChunk)
    ->ArgsProduct({{0, 1, 2, 3, 5}, {5, 60}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(BM_FillLevelChunk)->ArgsProduct({{1, 4}, {3, 60}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
// With the script: difficulty 150 is where the blockers are densest.
BENCHMARK(BM_FillChunkWithEntities)
    ->ArgsProduct({{0, 2, 5}, {10, 150}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(BM_FillLevelChunkWithEntities)
    ->ArgsProduct({{1, 4}, {3, 150}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(BM_EntityScriptOnly)->ArgsProduct({{0, 5}, {10, 150}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
