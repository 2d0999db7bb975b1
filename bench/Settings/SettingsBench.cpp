#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Sink
{
    long sum = 0;
    void onValue(const float& v) { sum += static_cast<long>(v); }
};

} // namespace

// The HUD publishes a few attributes every frame, each with some observers.
static void AttributeSetWithObservers(benchmark::State& state)
{
    auto attribute = AttributeManager::get<float>("Bench.Speed." + std::to_string(state.range(0)));
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto& sink : sinks)
        attribute->changed.connect(Signals::bind(&sink, &Sink::onValue));
    float value = 0.0f;
    for (auto _ : state) {
        attribute->set(value);
        value += 1.0f;
    }
    benchmark::DoNotOptimize(sinks.front().sum);
    for (auto& sink : sinks)
        attribute->changed.disconnect(Signals::bind(&sink, &Sink::onValue));
}
BENCHMARK(AttributeSetWithObservers)->Arg(1)->Arg(4)->Arg(16);

// A number source with a text connection, as the score on the HUD.
static void ConnectedNumberToText(benchmark::State& state)
{
    AttributeManager::connect<unsigned long, std::string>("Bench.Score", "Bench.ScoreText");
    auto score = AttributeManager::get<unsigned long>("Bench.Score");
    unsigned long value = 0;
    for (auto _ : state)
        score->set(value += 137);
}
BENCHMARK(ConnectedNumberToText);

// Game code reads settings by key every frame and in every movement sub-step.
// The store is kept in a throw-away HOME, so that the player's own settings stay as they are.
static void SettingsGetByKey(benchmark::State& state)
{
    std::string home = (std::filesystem::temp_directory_path() / "toruna-bench.XXXXXX").string();
    if (::mkdtemp(home.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("HOME", home.c_str(), 1);
    auto store = Settings<int>::the();
    for (int i = 0; i < 40; ++i)
        store->registerSetting("BENCH_Key" + std::to_string(i), i);
    const std::string key = "BENCH_Key17";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->get(key));
    Settings<int>::end();
    std::filesystem::remove_all(home);
}
BENCHMARK(SettingsGetByKey)->Iterations(200000);
