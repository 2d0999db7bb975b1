// Whole runs of generated course with the game's own entity generator
// (data/LuaScripts/EntityGenerator.lua): every row of blockers leaves a way
// through, every colour of a track can be collected, everything lies on lanes
// and samples that exist, the same seed gives the same course, and the course
// gets harder as it goes.
#include "WorldObjectsFixture.h"

#include "CapturedStdout.h"
#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/EntityLane.h"
#include "World/EntityTypeTable.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::CapturedStdout;

constexpr int kBlocker = 0;
constexpr int kWormholeType = -1;
// Blockers this close along the track count as one row.
constexpr int kRowWidth = 8;
// How far the ship can get sideways: one lane per this many samples (a lane
// change takes a fraction of a second even at the highest speeds).
constexpr int kSamplesPerLaneChange = 10;

struct Placed
{
    int track;
    int lane;
    int sample;
    int kind;
    bool operator==(const Placed& o) const
    {
        return std::tie(track, lane, sample, kind) == std::tie(o.track, o.lane, o.sample, o.kind);
    }
};

std::vector<Placed> placements(const Chunk& chunk)
{
    std::vector<Placed> all;
    for (std::size_t t = 0; t < chunk.getTracks().size(); ++t) {
        const Track& track = *chunk.getTracks()[t];
        for (std::size_t l = 0; l < track.getLanes().size(); ++l)
            for (const auto& [entity, sample] : track.getLanes()[l]->getEntities())
                all.push_back({static_cast<int>(t), static_cast<int>(l), sample,
                               entity->getEntityType()->getColor()});
    }
    return all;
}

// A run of the game's course with its entity types and the script system.
class Course
{
public:
    explicit Course(std::int64_t seed) : mCourse(seed)
    {
        WorldObjectsTest::NoFilesLoader loader;
        mCourse.getScene().setFreeAsteroidType(EntityTypeTable::createFreeAsteroidType(loader));
    }

    Chunk& next() { return mCourse.appendRunChunk(); }
    bool nextIsLevelChunk() const { return mCourse.nextRunConfiguration().mWormholeChunk; }
    int nextDifficulty() const { return mCourse.nextRunConfiguration().mDifficulty; }
    void dropOldest() { mCourse.dropOldest(); }
    Chunk& oldest() { return mCourse.getStartChunk(); }

private:
    TrackCourse mCourse;
};

class CoursePlayability : public ::testing::TestWithParam<std::int64_t>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chdir(TORUNA_TEST_DATA_DIR), 0);
        registerSettingsTable();
        WorldObjectsTest::NoFilesLoader loader;
        EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
        system = std::make_unique<LuaSystem>();
        // The script's hook, noting which tracks it was given (a connector
        // made after the generation gets nothing).
        TrackGenerator::setEntityGeneration([this](Chunk& chunk, unsigned int difficulty, unsigned int level,
                                                   unsigned int seed) {
            for (const Track* track : chunk.getTracks())
                scripted.insert(track);
            LuaSystem::generateEntities(chunk, difficulty, level, seed);
        });
        Kit::Utils::debug().mute();
    }

    void TearDown() override { Kit::Utils::debug().unmute(); }

    std::unique_ptr<LuaSystem> system;
    std::set<const Track*> scripted;
};

// Checks one track: the rows of blockers, the colours, the samples.
void checkTrack(const Track& track, const std::vector<Placed>& placed, int index, bool scripted,
                const std::string& where)
{
    const int lanes = static_cast<int>(track.getLanes().size());
    const int resolution = static_cast<int>(track.getPolylineResolution());
    std::vector<std::pair<int, int>> blockers; // sample, lane
    std::set<int> itemColors;
    for (const Placed& p : placed) {
        if (p.track != index)
            continue;
        EXPECT_GE(p.sample, 0) << where;
        EXPECT_LT(p.sample, resolution) << where;
        if (p.kind == kBlocker)
            blockers.emplace_back(p.sample, p.lane);
        if (p.kind >= 1 && p.kind <= 6)
            itemColors.insert(p.kind - 1);
    }
    if (track.getType() == kWormholeType) {
        EXPECT_TRUE(blockers.empty()) << where << ": blockers in a wormhole";
    }

    // Rows of blockers, in order along the track; the ship must find a free
    // lane in each that it can reach from a free lane of the row before.
    std::sort(blockers.begin(), blockers.end());
    std::set<int> reachable;
    for (int l = 0; l < lanes; ++l)
        reachable.insert(l);
    int previousRow = -1000;
    for (std::size_t i = 0; i < blockers.size();) {
        const int rowStart = blockers[i].first;
        std::set<int> blocked;
        while (i < blockers.size() && blockers[i].first - rowStart <= kRowWidth)
            blocked.insert(blockers[i++].second);
        ASSERT_LT(static_cast<int>(blocked.size()), lanes)
            << where << ": the row at sample " << rowStart << " blocks every lane";
        const int shift = std::max(1, (rowStart - previousRow) / kSamplesPerLaneChange);
        std::set<int> next;
        for (int l = 0; l < lanes; ++l) {
            if (blocked.count(l))
                continue;
            for (int from : reachable)
                if (std::abs(from - l) <= shift)
                    next.insert(l);
        }
        ASSERT_FALSE(next.empty()) << where << ": no free lane within reach at sample " << rowStart;
        reachable = next;
        previousRow = rowStart;
    }

    // Every game colour of the track's lanes shows up as an item on a track
    // long enough to carry a row.
    if (scripted && track.getType() != kWormholeType && resolution > 40) {
        for (const Lane* lane : track.getLanes()) {
            if (lane->getColor() <= 5) {
                EXPECT_TRUE(itemColors.count(lane->getColor()))
                    << where << ": no item of lane colour " << int(lane->getColor()) << " on a track of "
                    << resolution << " samples";
            }
        }
    }
}

// Every lane entity of the chunk stands on a lane of one of its tracks, where
// that lane lists it.
void checkEntitiesOnLanes(const Chunk& chunk, const std::string& where)
{
    std::set<const Lane*> lanes;
    for (const Track* track : chunk.getTracks())
        for (const Lane* lane : track->getLanes())
            lanes.insert(lane);
    for (const Entity* entity : chunk.getAllEntities()) {
        const auto* onLane = dynamic_cast<const EntityLane*>(entity);
        if (!onLane)
            continue; // the free asteroids of Chunk::addEntity
        ASSERT_TRUE(lanes.count(onLane->mLane)) << where << ": an entity on a lane that is not the chunk's";
        const auto& listed = onLane->mLane->getEntities();
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Lane::Placement& p) { return p.first == entity; }))
            << where;
    }
}

TEST_P(CoursePlayability, TwoHundredChunksArePlayable)
{
    const std::int64_t seed = GetParam();
    Course course(seed);
    auto out = std::make_unique<CapturedStdout>();
    std::map<int, int> kinds;
    std::vector<int> blockersPerChunk;
    int levelChunks = 0;
    for (int i = 0; i < 200; ++i) {
        const bool levelChunk = course.nextIsLevelChunk();
        Chunk& chunk = course.next();
        const std::vector<Placed> placed = placements(chunk);
        std::ostringstream where;
        where << "seed " << seed << " chunk " << i;
        for (std::size_t t = 0; t < chunk.getTracks().size(); ++t)
            checkTrack(*chunk.getTracks()[t], placed, static_cast<int>(t), scripted.count(chunk.getTracks()[t]) != 0,
                       where.str() + " track " + std::to_string(t));
        checkEntitiesOnLanes(chunk, where.str());
        if (HasFatalFailure())
            return;
        int blockers = 0;
        std::set<int> chunkKinds;
        for (const Placed& p : placed) {
            ++kinds[p.kind];
            chunkKinds.insert(p.kind);
            blockers += p.kind == kBlocker;
        }
        if (levelChunk) {
            ++levelChunks;
            EXPECT_TRUE(chunkKinds.count(17) && chunkKinds.count(18)) << where.str() << ": a wormhole without entry or exit";
        } else {
            blockersPerChunk.push_back(blockers);
        }
        if (i > 4) {
            for (const Track* track : course.oldest().getTracks())
                scripted.erase(track);
            course.dropOldest();
        }
    }
    // Not a single complaint of the scripts or the placement.
    const std::string log = out->text();
    out.reset();
    for (const char* complaint : {"Lua", "Warning:", "Error:"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << log.substr(0, 2000);

    // Everything the game has shows up in a run.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19, 10})
        EXPECT_GT(kinds[kind], 0) << "seed " << seed << ": no entity of kind " << kind;
    EXPECT_GT(levelChunks, 10);

    // Harder as it goes: more blockers at the end than at the start.
    const auto mean = [](auto begin, auto end) {
        double sum = 0;
        for (auto it = begin; it != end; ++it)
            sum += *it;
        return sum / static_cast<double>(end - begin);
    };
    const double early = mean(blockersPerChunk.begin(), blockersPerChunk.begin() + 10);
    const double late = mean(blockersPerChunk.end() - 50, blockersPerChunk.end());
    EXPECT_GT(late, early * 2) << "seed " << seed;
    std::cout << "seed " << seed << ": blockers per chunk " << early << " early, " << late << " late; colour items "
              << kinds[1] + kinds[2] + kinds[3] + kinds[4] + kinds[5] + kinds[6] << ", coins " << kinds[14]
              << ", rockets " << kinds[8] << ", shields " << kinds[9] << ", lives " << kinds[11] << ", combo starters "
              << kinds[13] << ", rainbows " << kinds[19] << ", black " << kinds[7] << ", decals " << kinds[12] + kinds[15]
              << ", asteroids " << kinds[10] << ", stargates " << kinds[46] << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CoursePlayability, ::testing::Values(1, 1234, 20000));

TEST_F(CoursePlayability, TheSameSeedGivesTheSameCourse)
{
    const auto run = [](std::int64_t seed) {
        Course course(seed);
        std::vector<std::vector<Placed>> chunks;
        for (int i = 0; i < 25; ++i)
            chunks.push_back(placements(course.next()));
        return chunks;
    };
    const auto first = run(99);
    const auto again = run(99);
    const auto other = run(100);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i] == again[i]) << "chunk " << i;
    EXPECT_FALSE(first == other);
}

// Settings edited by hand to odd values: the course still comes, playable,
// and the generator does not loop for ever on rows no space apart.
TEST_F(CoursePlayability, OddSettingsStillGiveAPlayableCourse)
{
    auto& ints = *Settings<int>::the();
    const std::vector<std::vector<int>> odd = {{0, 0, 1000}, {-35, -2, -1}, {1, 1, 0}};
    for (const auto& values : odd) {
        ints.set("SCENE_SpaceBetweenEntities", values[0]);
        ints.set("SCENE_SpaceBetweenBlockers", values[1]);
        ints.set("SCENE_PowerupMultiplier", values[2]);
        Course course(5);
        for (int i = 0; i < 6; ++i) {
            Chunk& chunk = course.next();
            const std::vector<Placed> placed = placements(chunk);
            EXPECT_FALSE(placed.empty());
            for (std::size_t t = 0; t < chunk.getTracks().size(); ++t)
                checkTrack(*chunk.getTracks()[t], placed, static_cast<int>(t), scripted.count(chunk.getTracks()[t]) != 0,
                           "space " + std::to_string(values[0]) + " chunk " + std::to_string(i));
        }
    }
    ints.set("SCENE_SpaceBetweenEntities", 35);
    ints.set("SCENE_SpaceBetweenBlockers", 2);
    ints.set("SCENE_PowerupMultiplier", 1);
}

} // namespace
