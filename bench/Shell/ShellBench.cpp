#include "GPUProfiler.h"
#include "Keyboard.h"
#include "StatsCollector.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Timestamps that are always ready, so every use folds a GPU sample.
class InstantTimeSource : public ProfilerTimeSource
{
public:
    unsigned createQuery() override { return ++mLast; }
    void deleteQuery(unsigned) override {}
    void recordTimestamp(unsigned) override { mNow += 1000; }
    bool resultAvailable(unsigned) override { return true; }
    std::uint64_t timestamp(unsigned) override { return mNow; }
    std::int64_t processorClock() override { return static_cast<std::int64_t>(mNow / 1000); }

private:
    unsigned mLast = 0;
    std::uint64_t mNow = 0;
};
} // namespace

// One profiler scope as the render passes open it every frame, among a table
// of as many names as a frame of the game uses.
static void BM_ProfilerScope(benchmark::State& state)
{
    GPUProfiler::setTimeSource(std::make_shared<InstantTimeSource>());
    const char* names[] = {"FXAA", "Screen", "Sepia", "HueTurn", "AfterImage", "MotionBlur",
                           "Tonemap", "Bloom", "LensFlare", "Reflections", "Text", "Game"};
    for (const char* name : names)
        GPUProfiler scope(name);
    for (auto _ : state)
        GPUProfiler scope("Bloom");
    GPUProfiler::setTimeSource(nullptr);
}
BENCHMARK(BM_ProfilerScope);

// The per-frame ageing of the keyboard with a few keys down.
static void BM_KeyboardAgeing(benchmark::State& state)
{
    Keyboard keyboard;
    for (auto _ : state) {
        keyboard.setKeyPressed(KEY_LEFT);
        keyboard.setKeyPressed(KEY_SPACE);
        keyboard.updateToPressedUnchanged();
        benchmark::DoNotOptimize(keyboard.isSomeKeyPressed());
    }
}
BENCHMARK(BM_KeyboardAgeing);

// The statistics of a long run turned into the JSON text sent with a score.
static void BM_StatsToJSON(benchmark::State& state)
{
    StatsCollector::reset();
    for (int i = 0; i < 50; ++i) {
        StatsCollector::count("Count" + std::to_string(i), i);
        StatsCollector::add("Sum" + std::to_string(i), i * 0.5);
        StatsCollector::set("Text" + std::to_string(i), std::string("value \"quoted\""));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(StatsCollector::toJSON());
}
BENCHMARK(BM_StatsToJSON);
