// A new chunk as the game makes it while the ship flies: the track generator
// and then EntityGenerator.lua placing the items, blockers and decorations on
// every track. Each benchmark fills one chunk for each of 40 scene seeds (after
// a chunk of the same kind, so the border join is the real one) and reports
// the mean and the worst chunk; the worst is what a frame of the game can
// meet. A second set times the script's placement alone. Times are processor
// time of the generating thread. Runs in the data folder (bench.sh).
#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Scene/TrackCourse.h"
#include "Settings/SettingsTable.h"
#include "World/EntityResourceLoader.h"
#include "World/EntityTypeTable.h"
#include "World/WorldScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Entity types without models or textures: the placement is what is timed.
class NoFilesLoader : public EntityResourceLoader
{
public:
    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string&) override { return nullptr; }
    EntityType::ConstVertexArrayObjectPtr loadModelWithTangents(const std::string&) override { return nullptr; }
    EntityType::ConstTexturePtr loadTexture(const std::string&) override { return nullptr; }
    EntityType::ConstTexturePtr loadDecalTexture(const std::string&, float) override { return nullptr; }
    float decalAnisotropy() override { return 0.0f; }
};

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerSettingsTable();
    NoFilesLoader loader;
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
}

// wholeChunk: time the track generator and the script; else only the script
// (run once more on the filled chunk).
void fillChunks(benchmark::State& state, bool wormhole, bool wholeChunk)
{
    prepare();
    Kit::Utils::muteChannels(true);
    auto system = std::make_unique<LuaSystem>();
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
            double took = 0.0;
            if (wholeChunk) {
                const double start = threadSeconds();
                course.appendChunk(configuration);
                took = threadSeconds() - start;
            } else {
                Chunk& chunk = course.appendChunk(configuration);
                const double start = threadSeconds();
                LuaSystem::generateEntities(chunk, static_cast<unsigned int>(configuration.mDifficulty),
                                            configuration.mLevel, static_cast<unsigned int>(seed));
                took = threadSeconds() - start;
            }
            total += took;
            worst = std::max(worst, took);
            ++chunks;
        }
        sum += total;
        state.SetIterationTime(total);
    }
    state.counters["mean_ms"] = sum / static_cast<double>(chunks) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    system.reset();
    Kit::Utils::muteChannels(false);
}

void BM_ChunkWithEntities(benchmark::State& state)
{
    fillChunks(state, false, true);
}

void BM_LevelChunkWithEntities(benchmark::State& state)
{
    fillChunks(state, true, true);
}

void BM_EntityScriptOnly(benchmark::State& state)
{
    fillChunks(state, false, false);
}

} // namespace

// Levels 0 (straights only), 2 and 5 (every shape); difficulty 10 (the start)
// and 150 (blockers at their densest).
BENCHMARK(BM_ChunkWithEntities)
    ->ArgsProduct({{0, 2, 5}, {10, 150}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(BM_LevelChunkWithEntities)->ArgsProduct({{1, 4}, {3, 150}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_EntityScriptOnly)->ArgsProduct({{0, 5}, {10, 150}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
