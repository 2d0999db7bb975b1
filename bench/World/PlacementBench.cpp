// Filling one chunk: a few hundred entities placed by type code on a six-lane
// track, the way the entity generator does it, then the chunk dropped again.
#include "Kit/Resource/NameManager.h"
#include "World/AsteroidClearing.h"
#include "World/Chunk.h"
#include "World/EntityResourceLoaderNone.h"
#include "World/EntityTypeTable.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    EntityResourceLoaderNone loader;
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
}

// Items and blockers on the lanes, with asteroids and stargates beside them.
unsigned int codeFor(int i)
{
    if (i % 5 == 0)
        return 40 + static_cast<unsigned int>(i % 6);
    if (i % 37 == 0)
        return 46;
    return static_cast<unsigned int>(i % 20);
}

void BM_PlaceChunkByTypeCode(benchmark::State& state)
{
    registerTypes();
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> spline = {0, 0, 0, 0, 1, 0, 300, 0, 40, 0, 1, 0, 600, 50, 0, 0, 1, 0, 900, 0, -40, 0, 1, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<WorldScene>();
        auto* chunk = new Chunk(scene.get(), glm::vec3(0, -200, -200), glm::vec3(1000, 200, 200));
        scene->mChunks.push_back(chunk);
        Track* track = chunk->createTrack(spline, 6, {0, 1, 2, 3, 4, 5}, false);
        const int samples = static_cast<int>(track->getPolylineResolution());
        std::srand(12345);
        state.ResumeTiming();

        for (int i = 0; i < count; ++i)
            track->addEntity((i * 7) % samples, static_cast<unsigned int>(i % 6), 0.0f, codeFor(i));
        if (state.range(1)) clearAsteroidsInTracks(chunk, scene.get());
        benchmark::DoNotOptimize(chunk->getAllEntities().size());

        state.PauseTiming();
        scene.reset(); // drops the chunk and its entities
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlaceChunkByTypeCode)->Args({200, 0})->Args({200, 1})->Args({500, 1})->Unit(benchmark::kMicrosecond);

} // namespace
