/*
 * Measures world code: building a track's polyline from a six-point course, contact queries among
 * spheres through an SPOctree compared with a brute-force scan of the same field, and one
 * collision sub-step of five movers against a chunk's worth of colliders. Field builds each sphere
 * and its octree item together, so both share an index. Each benchmark sets up its data before the
 * timed loop and reports extra figures through counters.
 */
#include "World/CollisionDetection.h"
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/SPOctree.h"
#include "World/SPOctreeData.h"
#include "World/Track.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cmath>
#include <list>
#include <memory>
#include <random>
#include <vector>

namespace {

// A winding course of about 1000 units: six control points.
std::vector<float> courseOfAThousandUnits()
{
    // Six floats per control point; the first steps 0, 200, ..., 1000 along x, which gives the
    // course its length of about 1000 units.
    std::vector<float> values;
    for (int i = 0; i < 6; ++i) {
        const float x = 200.0f * static_cast<float>(i);
        values.insert(values.end(), {x, 40.0f * std::sin(static_cast<float>(i)), 30.0f * std::cos(1.7f * static_cast<float>(i)),
                                     0.2f * std::sin(static_cast<float>(i)), 1.0f, 0.0f});
    }
    return values;
}

void TrackPolylineOfAThousandFrames(benchmark::State& state)
{
    const std::vector<float> values = courseOfAThousandUnits();
    const std::vector<unsigned int> colours{0, 1, 2, 3, 4, 5};
    unsigned int frames = 0;
    for (auto _ : state) {
        // The track is rebuilt every iteration, so its construction, polyline included, is what
        // gets timed; the counter keeps the last resolution.
        Track track(nullptr, values, 6, colours, false);
        frames = track.getPolylineResolution();
        benchmark::DoNotOptimize(track.getPolyline().data());
    }
    state.counters["frames"] = frames;
}
BENCHMARK(TrackPolylineOfAThousandFrames)->Unit(benchmark::kMillisecond);

struct Sphere
{
    int x, y, z, r;
};

struct Field
{
    std::vector<Sphere> spheres;
    SPOctree tree{500, 0, 0, 1100};
    std::vector<SPOctree::SPOctreeData*> items;

    // Spread like a chunk's objects (a slab 1000 x 200 x 200 around the course,
    // which runs through the octree's central planes), or evenly over the whole box.
    Field(std::size_t count, bool chunkShaped)
    {
        // The fixed seed gives the same field, and so the same checksum, on every run;
        // chunk-shaped keeps y and z in -100..100, otherwise -540..540, with x always 0..1000 and
        // radii 1..4.
        std::mt19937 rng(1);
        const int side = chunkShaped ? 100 : 540;
        std::uniform_int_distribution<int> x(0, 1000), yz(-side, side), r(1, 4);
        for (std::size_t i = 0; i < count; ++i) {
            spheres.push_back({x(rng), yz(rng), yz(rng), r(rng)});
            const Sphere& s = spheres.back();
            // octreeContacts indexes spheres by each candidate's mFlag, so the data object is
            // given the sphere's index i.
            items.push_back(tree.insert(s.x, s.y, s.z, s.r,
                                        std::make_unique<SPOctree::SPOctreeData>(nullptr, static_cast<int>(i))));
        }
    }

    static bool touches(const Sphere& a, const Sphere& b)
    {
        // Squared distance against squared radius sum, so no square root is needed and spheres
        // that just meet count: centres 3 apart with radii 2 and 1 give 9 <= 9.
        const long long dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, r = a.r + b.r;
        return dx * dx + dy * dy + dz * dz <= r * r;
    }

    // Contacts of sphere i through the octree's candidates.
    int octreeContacts(std::size_t i) const
    {
        int n = 0;
        for (const SPOctree::SPOctreeData* other : tree.collidingObjects(items[i]))
            n += touches(spheres[i], spheres[static_cast<std::size_t>(other->mFlag)]);
        return n;
    }

    int bruteContacts(std::size_t i) const
    {
        int n = 0;
        // Brute force skips the sphere itself, so the checksum stays zero only if the octree's
        // candidates leave it out too and include every touching sphere.
        for (std::size_t j = 0; j < spheres.size(); ++j)
            n += j != i && touches(spheres[i], spheres[j]);
        return n;
    }
};

constexpr std::size_t Spheres = 5000;
constexpr std::size_t Queries = 10000;

// 10,000 contact queries among 5,000 spheres, through the octree and by brute
// force in the same run; "brute/octree" is how many times faster the octree is.
// Argument 1: spheres in a chunk-shaped slab; 0: spread over the whole box.
void OctreeContactQueries(benchmark::State& state)
{
    Field field(Spheres, state.range(0) == 1);
    double octreeSeconds = 0.0;
    double bruteSeconds = 0.0;
    long long checksum = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (std::size_t q = 0; q < Queries; ++q)
            checksum += field.octreeContacts(q % Spheres);
        auto t1 = std::chrono::steady_clock::now();
        for (std::size_t q = 0; q < Queries; ++q)
            checksum -= field.bruteContacts(q % Spheres);
        auto t2 = std::chrono::steady_clock::now();
        octreeSeconds += std::chrono::duration<double>(t1 - t0).count();
        bruteSeconds += std::chrono::duration<double>(t2 - t1).count();
        // With UseManualTime only the octree half becomes the reported time; the brute-force time
        // appears only in the counters.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // The octree adds and brute force subtracts each query's count, so any query where they differ
    // leaves a nonzero sum.
    if (checksum != 0)
        state.SkipWithError("octree and brute force disagree");
    state.counters["octree_ms"] = 1e3 * octreeSeconds / static_cast<double>(state.iterations());
    state.counters["brute_ms"] = 1e3 * bruteSeconds / static_cast<double>(state.iterations());
    // Both totals span all iterations, so the ratio needs no per-iteration division: 40 ms brute
    // against 2 ms octree gives 20.
    state.counters["brute/octree"] = bruteSeconds / octreeSeconds;
}
BENCHMARK(OctreeContactQueries)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// One sub-step of the game loop: the ship and four rockets against the colliders
// of a full chunk (six lanes with an object every three units over 1000 units).
void CollisionTestForOneSubStep(benchmark::State& state)
{
    EntityType item(1.0f, "Item.lua", glm::mat4(1.0f), EntityType::MaterialType{}, glm::vec4(1.0f), 1);
    EntityType ship(1.5f, "", glm::mat4(1.0f), EntityType::MaterialType{}, glm::vec4(1.0f), -1);
    std::vector<std::unique_ptr<Entity>> owned;
    std::list<Entity*> colliders;
    // Lanes sit at z = -5, -3, -1, 1, 3, 5, and x = 0, 3, ..., 999 gives 334 per lane, 2004
    // colliders in all.
    for (int lane = 0; lane < 6; ++lane)
        for (int x = 0; x < 1000; x += 3) {
            owned.push_back(std::make_unique<Entity>(
                &item, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 2.0f * static_cast<float>(lane) - 5.0f))));
            colliders.push_back(owned.back().get());
        }
    std::vector<std::unique_ptr<Entity>> movers;
    // Movers at x = 0.5, 100.5, ..., 400.5 and z = -1, on the third lane's line.
    for (int i = 0; i < 5; ++i)
        movers.push_back(std::make_unique<Entity>(
            &ship, glm::translate(glm::mat4(1.0f), glm::vec3(100.0f * static_cast<float>(i) + 0.5f, 0, -1))));
    std::list<Entity*> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& mover : movers) {
            CollisionDetection::check(mover.get(), colliders, hits);
            found += hits.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["colliders"] = static_cast<double>(colliders.size());
}
BENCHMARK(CollisionTestForOneSubStep)->Unit(benchmark::kMicrosecond);

} // namespace
