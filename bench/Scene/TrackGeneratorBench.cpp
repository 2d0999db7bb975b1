// Filling one chunk with track: partition, shapes, smoothing, the Track polylines,
// lanes and every join, without the entity script. Each benchmark fills one chunk
// for each of 40 scene seeds at one level (after a chunk of the same level, so the
// border join is the real one) and reports the mean and the worst chunk; the worst
// over all levels is what a frame of the game can meet. Times are processor time
// of the generating thread.
#include "Kit/Utils/Log.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

// Processor time of this thread in seconds: the work of one chunk, without the
// waits of a machine that is busy with other things.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void fillChunks(benchmark::State& state, bool wormhole)
{
    Kit::Utils::muteChannels(true);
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
            const double start = threadSeconds();
            course.appendChunk(configuration);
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
    Kit::Utils::muteChannels(false);
}

void BM_FillChunk(benchmark::State& state)
{
    fillChunks(state, false);
}

void BM_FillLevelChunk(benchmark::State& state)
{
    fillChunks(state, true);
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
