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

namespace {

void BM_GameLogicFrame(benchmark::State& state)
{
    Kit::Utils::debug().mute();
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 60 * 600;
    for (auto _ : state) {
        GameStateTest::HeadlessGame game(11);
        double total = 0.0;
        double worst = 0.0;
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
        }
        state.counters["mean_ms"] = total / kFrames;
        state.counters["worst_ms"] = worst;
        state.counters["demo_runs"] = game.runs;
    }
}
BENCHMARK(BM_GameLogicFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
