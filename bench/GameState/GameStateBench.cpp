// The game-logic frame of the in-game state without rendering: sub-steps,
// collisions, scripts, chunk streaming, effects and lightning, over a
// ten-minute game under the autopilot at 60 frames a second on the generated
// course. Reports the mean and the worst frame. Runs from the data folder
// (bench.sh).
#include "HeadlessGame.h"

#include "Kit/Utils/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "World/Chunk.h"

namespace {

// Processor time of this thread, in milliseconds: a frame's own work, without
// the time the machine gave to others.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_GameLogicFrame(benchmark::State& state)
{
    Kit::Utils::debug().mute();
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 60 * 600;
    for (auto _ : state) {
        GameStateTest::HeadlessGame game(11);
        double total = 0.0;
        double worst = 0.0;
        int slow = 0;
        double worstCpu = 0.0;
        int chunkFrames = 0;
        double worstChunkFrame = 0.0;
        double worstOther = 0.0;
        for (int i = 0; i < kFrames; ++i) {
            // A new demo run starts outside the timed frame.
            game.startNextDemoIfOver();
            const std::size_t chunksBefore = game.scene->mChunks.empty() ? 0 : game.scene->mChunks.back()->getId();
            const bool chunkWorkLeft = game.scene->hasUnfinishedChunk();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadMilliseconds();
            game.update(kFrame);
            const double cpu = threadMilliseconds() - cpuStart;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstCpu = std::max(worstCpu, cpu);
            total += ms;
            worst = std::max(worst, ms);
            const bool newChunk =
                chunkWorkLeft || (!game.scene->mChunks.empty() && game.scene->mChunks.back()->getId() != chunksBefore);
            if (newChunk) {
                ++chunkFrames;
                worstChunkFrame = std::max(worstChunkFrame, ms);
            } else {
                worstOther = std::max(worstOther, ms);
            }
            if (ms > 4.0) {
                ++slow;
                if (std::getenv("TORUNA_BENCH_VERBOSE"))
                    std::fprintf(stderr, "slow frame %d: %.2f ms (%.2f ms processor)%s\n", i, ms, cpu,
                                 newChunk ? ", chunk work" : "");
            }
        }
        state.counters["mean_ms"] = total / kFrames;
        state.counters["worst_ms"] = worst;
        state.counters["demo_runs"] = game.runs;
        state.counters["frames_over_4ms"] = slow;
        state.counters["worst_cpu_ms"] = worstCpu;
        // Frames that worked on a new chunk (its tracks, its entities from
        // the script, its asteroid clearing) against all others.
        state.counters["chunk_frames"] = chunkFrames;
        state.counters["worst_chunk_frame_ms"] = worstChunkFrame;
        state.counters["worst_other_frame_ms"] = worstOther;
    }
}
BENCHMARK(BM_GameLogicFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
