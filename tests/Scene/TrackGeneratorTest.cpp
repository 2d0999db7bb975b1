#include "SceneTestSupport.h"

#include "Kit/Utils/Log.h"
#include "Scene/BaseGenerator.h"
#include "Scene/BaseModifier.h"
#include "Scene/GeneratorChunk.h"
#include "Scene/RandomizePolicy.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"
#include "Scene/TrackTypes.h"
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <numeric>

using SceneTest::drawsUsed;
using SceneTest::near;

namespace {

class TrackGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { Kit::Utils::debug().mute(); }
    void TearDown() override
    {
        TrackGenerator::setEntityGeneration(nullptr);
        Kit::Utils::debug().unmute();
    }
};

GeneratorConfiguration configuration(int difficulty, unsigned int level = 0)
{
    GeneratorConfiguration c;
    c.mDifficulty = difficulty;
    c.mLevel = level;
    return c;
}

// Everything a chunk is made of, lane links as (track, lane) indices within the
// chunk (-1 for a lane of another chunk, -2 for none).
struct ChunkPicture
{
    std::vector<std::vector<float>> splines;
    std::vector<std::vector<int>> meta; // type, level, connector, lane count
    std::vector<std::vector<int>> lanes; // colour, successor track, lane, predecessor track, lane
    glm::vec3 min, max;
    unsigned int entitySeed = 0;

    bool operator==(const ChunkPicture&) const = default;
};

ChunkPicture pictureOf(const Chunk& chunk, unsigned int entitySeed)
{
    std::map<const Lane*, std::pair<int, int>> where;
    const auto& tracks = chunk.getTracks();
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (std::size_t l = 0; l < tracks[t]->getLanes().size(); ++l)
            where[tracks[t]->getLanes()[l]] = {static_cast<int>(t), static_cast<int>(l)};
    auto locate = [&](const Lane* lane) {
        if (!lane)
            return std::pair<int, int>(-2, -2);
        auto it = where.find(lane);
        return it == where.end() ? std::pair<int, int>(-1, -1) : it->second;
    };
    ChunkPicture picture;
    for (const Track* track : tracks) {
        picture.splines.push_back(track->getSplineValues());
        picture.meta.push_back({track->getType(), track->getLevel(), track->isConnector() ? 1 : 0,
                                static_cast<int>(track->getLaneCount())});
        for (const Lane* lane : track->getLanes()) {
            const auto next = locate(lane->getSuccessor());
            const auto previous = locate(lane->getPredecessor());
            picture.lanes.push_back({lane->getColor(), next.first, next.second, previous.first, previous.second});
        }
    }
    picture.min = chunk.getBoundsMin();
    picture.max = chunk.getBoundsMax();
    picture.entitySeed = entitySeed;
    return picture;
}

// Builds the course up to the chunk with the given id (the first generated chunk
// has id 1) and returns its picture.
ChunkPicture buildChunk(std::int64_t seed, unsigned int id, const GeneratorConfiguration& c)
{
    unsigned int entitySeed = 0;
    TrackGenerator::setEntityGeneration([&](Chunk&, unsigned int, unsigned int, unsigned int s) { entitySeed = s; });
    TrackCourse course(seed, 6, 1);
    for (unsigned int i = 1; i < id; ++i)
        course.appendChunk(c);
    const Chunk& chunk = course.appendChunk(c);
    ChunkPicture picture = pictureOf(chunk, entitySeed);
    TrackGenerator::setEntityGeneration(nullptr);
    return picture;
}

} // namespace

TEST_F(TrackGeneratorTest, ChunkSeedWrapsIn32Bits)
{
    EXPECT_EQ(TrackGenerator::chunkSeed(1, 1234), 3709u);
    EXPECT_EQ(TrackGenerator::chunkSeed(0, 0x100000005LL), 15u);
    EXPECT_EQ(TrackGenerator::chunkSeed(0x80000000u, 0), 0x80000000u);
    EXPECT_EQ(TrackGenerator::chunkSeed(3, -1), 21u - 3u);
}

TEST_F(TrackGeneratorTest, PartitionCutsTheChunkIntoWanderingSubchunks)
{
    const struct {
        int difficulty;
        int draws;
        glm::vec3 points[5];
    } cases[] = {
        {0, 8, {{153, 0, 0}, {307, 0, 0}, {623, 0, 0}, {778, 0, 0}, {1000, 0, 0}}},
        {5, 18, {{153, -2, 0}, {307, -2, -1}, {623, -1, 2}, {778, -3, 1}, {1000, 3, -3}}},
        {40, 18, {{153, 23, 15}, {307, -17, -6}, {623, -16, -3}, {778, -38, -24}, {1000, -32, 12}}},
    };
    for (const auto& c : cases) {
        GeneratorConfiguration config = configuration(c.difficulty);
        TrackGenerator generator(config);
        std::vector<glm::vec3> points;
        EXPECT_EQ(drawsUsed(42, [&] { points = generator.partitionChunk(1000); }), c.draws);
        ASSERT_EQ(points.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(points[i], c.points[i]) << "difficulty " << c.difficulty << " point " << i;
    }

    // Any seed: lengths of at least 150 that add up to the chunk, offsets within the spread.
    for (unsigned int seed = 0; seed < 300; ++seed) {
        GeneratorConfiguration config = configuration(static_cast<int>(seed % 70) - 5);
        TrackGenerator generator(config);
        std::srand(seed);
        const auto points = generator.partitionChunk(1000);
        ASSERT_EQ(points.size(), 5u);
        float x = 0.0f;
        const int spread = config.mDifficulty < 0 ? 500 : std::min(500, 2 * config.mDifficulty);
        for (const auto& p : points) {
            EXPECT_GE(p.x - x, 150.0f);
            x = p.x;
            EXPECT_GE(p.y, -spread / 2);
            EXPECT_LT(p.y, spread - spread / 2 + (spread == 0 ? 1 : 0));
            EXPECT_GE(p.z, -spread / 2);
        }
        EXPECT_EQ(x, 1000.0f);
    }
}

TEST_F(TrackGeneratorTest, PartitionSurvivesAChunkTooShortForItsSubchunks)
{
    GeneratorConfiguration config = configuration(5);
    TrackGenerator generator(config);
    const auto points = generator.partitionChunk(700); // 5 x 150 do not fit
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.back().x, 700.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i].x - points[i - 1].x, 140.0f);

    config.mSubchunkCount = 1;
    EXPECT_EQ(TrackGenerator(config).partitionChunk(1000).back().x, 1000.0f);
    config.mSubchunkCount = 0;
    EXPECT_TRUE(TrackGenerator(config).partitionChunk(1000).empty());
}

TEST_F(TrackGeneratorTest, GeneratorChoiceFollowsTheDrawAndTheLevel)
{
    // Per draw: the shape at level 0 and at level 3 (with end points every shape
    // accepts), and whether the result is randomised.
    const struct {
        int level0Type;
        bool level0Randomised;
        int level3Type;
        bool level3Randomised;
    } table[10] = {
        {TrackTypes::Straight, true, TrackTypes::Loop, true},      {TrackTypes::Straight, true, TrackTypes::Loop, true},
        {TrackTypes::Straight, false, TrackTypes::Helix, false},   {TrackTypes::Straight, false, TrackTypes::Helix, false},
        {TrackTypes::Straight, false, TrackTypes::Shuffle, false}, {TrackTypes::Straight, false, TrackTypes::Spiral, false},
        {TrackTypes::Straight, false, TrackTypes::SplitLoop, false}, {TrackTypes::Straight, true, TrackTypes::Straight, true},
        {TrackTypes::Straight, true, TrackTypes::Straight, true},  {TrackTypes::Straight, true, TrackTypes::Straight, true},
    };
    const glm::vec3 from(0, 0, 0);
    const glm::vec3 to(300, 150, 60);
    std::map<int, int> seen;
    for (unsigned int seed = 1; seed < 100; ++seed) {
        std::srand(seed);
        const int r = std::rand() % 10;
        ++seen[r];
        for (unsigned int level : {0u, 3u}) {
            GeneratorConfiguration config = configuration(0, level);
            TrackGenerator generator(config);
            std::unique_ptr<SubchunkGenerator> chosen;
            EXPECT_EQ(drawsUsed(seed, [&] { chosen = generator.buildGenerator(from, to); }), 1);
            const bool randomised = dynamic_cast<BaseModifier<RandomizePolicy>*>(chosen.get()) != nullptr;
            GeneratorChunk chunk;
            chosen->generate(chunk, from, to);
            ASSERT_EQ(chunk.mSubchunks.size(), 1u);
            const int type = chunk.mSubchunks[0].front()->mType;
            EXPECT_EQ(type, level ? table[r].level3Type : table[r].level0Type) << "draw " << r << " level " << level;
            EXPECT_EQ(randomised, level ? table[r].level3Randomised : table[r].level0Randomised)
                << "draw " << r << " level " << level;
        }
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(TrackGeneratorTest, SmoothingAddsMidpointsTurnsUpsAndMeasuresBounds)
{
    GeneratorConfiguration config = configuration(0);
    TrackGenerator generator(config);
    GeneratorChunk empty;
    generator.smoothChunk(empty);
    EXPECT_EQ(empty.mMinX, std::numeric_limits<float>::max());
    EXPECT_EQ(empty.mMaxZ, std::numeric_limits<float>::lowest());

    GeneratorTrackList tracks;
    // Two points with the up along the track: a midpoint, and ups turned square.
    tracks.push_back(GeneratorTrack::create(6, TrackTypes::Straight));
    tracks[0]->mControlPoints = {{{0, 0, 0}, {1, 0, 0}}, {{100, 0, 0}, {1, 1, 0}}};
    // A wormhole far away: neither changed nor measured.
    tracks.push_back(GeneratorTrack::create(6, TrackTypes::Wormhole));
    tracks[1]->mControlPoints = {{{0, 900, 0}, {0, 1, 0}}, {{100, 900, 0}, {0, 1, 0}}};
    // Five points going up and sideways, ups fine.
    tracks.push_back(GeneratorTrack::create(6, TrackTypes::Straight));
    for (int i = 0; i < 5; ++i)
        tracks[2]->mControlPoints.push_back({{100.0f + 50 * i, 10.0f * i, -5.0f * i}, {0, 1, 0}});
    GeneratorChunk chunk;
    chunk.appendSubchunk(std::move(tracks));
    generator.smoothChunk(chunk);

    const auto& first = chunk.mSubchunks[0][0]->mControlPoints;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(near(first[1].position, {50, 0, 0}));
    // Square to the x axis: the candidates (0, 0, -1) and (0, 1, 0) are equally long,
    // so the first is taken and turned to the side of the old up.
    for (const auto& p : first)
        EXPECT_TRUE(near(p.up, {0, 0, 1}));
    EXPECT_EQ(chunk.mSubchunks[0][1]->mControlPoints.size(), 2u);
    EXPECT_EQ(chunk.mSubchunks[0][2]->mControlPoints.size(), 5u);
    EXPECT_EQ(chunk.mSubchunks[0][2]->mControlPoints[2].up, glm::vec3(0, 1, 0));

    EXPECT_FLOAT_EQ(chunk.mMinX, 0.0f);
    EXPECT_NEAR(chunk.mMaxX, 300.0f, 0.5f); // u = 1 is not sampled
    EXPECT_FLOAT_EQ(chunk.mMinY, 0.0f);
    EXPECT_NEAR(chunk.mMaxY, 40.0f, 0.1f);
    EXPECT_NEAR(chunk.mMinZ, -20.0f, 0.1f);
    EXPECT_FLOAT_EQ(chunk.mMaxZ, 0.0f);
}

TEST_F(TrackGeneratorTest, SameSeedAndIdGiveTheSameChunk)
{
    const GeneratorConfiguration c = configuration(40, 3);
    const ChunkPicture a = buildChunk(1234, 3, c);
    const ChunkPicture b = buildChunk(1234, 3, c);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.entitySeed, TrackGenerator::chunkSeed(3, 1234));
    EXPECT_FALSE(a.splines == buildChunk(1234, 4, c).splines);
    EXPECT_FALSE(a.splines == buildChunk(1235, 3, c).splines);

    // Draws made between two chunks (combos, autopilot) change nothing.
    TrackCourse course(1234, 6, 1);
    course.appendChunk(c);
    std::srand(99);
    for (int i = 0; i < 17; ++i)
        std::rand();
    course.appendChunk(c);
    const Chunk& third = course.appendChunk(c);
    EXPECT_TRUE(pictureOf(third, a.entitySeed) == a);
}

TEST_F(TrackGeneratorTest, GoldenChunk)
{
    // Seed 4, chunk 1, level 3, difficulty 60: three randomised straights and a split
    // loop, joined by connectors, then the four connectors inside the split loop and,
    // last, the connector from the start track.
    const ChunkPicture chunk = buildChunk(4, 1, configuration(60, 3));
    const std::vector<int> types = [&] {
        std::vector<int> t;
        for (const auto& m : chunk.meta)
            t.push_back(m[0] * 10 + m[2]);
        return t;
    }();
    EXPECT_EQ(types, (std::vector<int>{0, 0, 1, 0, 1, 50, 1, 50, 50, 50, 51, 51, 51, 51, 1}));
    const std::vector<float> first = {177, -50, 32.8333321f, 0, 1, 0, 202, -44, 33.6666679f, 0, 1, 0,
                                      227, -38, 34.5f, 0, 1, 0, 252, -32, 35.3333359f, 0, 1, 0,
                                      277, -26, 36.1666641f, 0, 1, 0};
    ASSERT_EQ(chunk.splines[0].size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(chunk.splines[0][i], first[i], 1e-3f) << i;
    EXPECT_EQ(chunk.entitySeed, 1u * 7u + 4u * 3u);
}

TEST_F(TrackGeneratorTest, FillChunkOrdersTracksAndHandsTheChunkOn)
{
    struct Call
    {
        Chunk* chunk;
        unsigned int difficulty, level, seed;
        std::vector<const Track*> tracks;
    };
    std::vector<Call> calls;
    TrackGenerator::setEntityGeneration(
        [&](Chunk& chunk, unsigned int difficulty, unsigned int level, unsigned int seed) {
            calls.push_back({&chunk, difficulty, level, seed, {chunk.getTracks().begin(), chunk.getTracks().end()}});
        });
    TrackCourse course(77, 6, 10);
    GeneratorConfiguration c = configuration(12, 2);
    c.mWormholeChunk = true;
    Chunk& chunk = course.appendChunk(c);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].chunk, &chunk);
    EXPECT_EQ(calls[0].difficulty, 12u);
    EXPECT_EQ(calls[0].level, 2u);
    EXPECT_EQ(calls[0].seed, 10u * 7u + 77u * 3u);

    // A level chunk starts with the twisted wormhole: nine points, not smoothed.
    const Track& wormhole = *chunk.getTracks().front();
    EXPECT_EQ(wormhole.getType(), TrackTypes::Wormhole);
    EXPECT_EQ(wormhole.getSplineValues().size(), 9u * 6u);
    EXPECT_EQ(wormhole.getLevel(), 2);
    EXPECT_FALSE(wormhole.isConnector());

    // Its last track is where the next chunk goes on.
    EXPECT_EQ(chunk.getLastTrack(), chunk.getLastGenTrack()->mTrack);

    // The connector over the border starts at the end of the start track and takes
    // its level; the start track's lanes go on into it lane by lane.
    const Track& start = *course.getStartChunk().getLastTrack();
    const Track* border = start.getLanes()[0]->getSuccessor()->getTrack();
    EXPECT_TRUE(border->isConnector());
    EXPECT_EQ(border->getChunk(), &chunk);
    EXPECT_EQ(border->getLevel(), 0);
    EXPECT_EQ(border->getType(), TrackTypes::Straight);
    for (const Track* track : chunk.getTracks())
        EXPECT_EQ(track->getLevel(), track == border ? 0 : 2);
    // It bridges the gap up to the first subchunk, made after the entities were
    // placed: last in the track order, unseen by the entity generation.
    EXPECT_EQ(chunk.getTracks().back(), border);
    EXPECT_EQ(calls[0].tracks.size() + 1, chunk.getTracks().size());
    EXPECT_EQ(std::count(calls[0].tracks.begin(), calls[0].tracks.end(), border), 0);
    for (std::size_t l = 0; l < 6; ++l) {
        EXPECT_EQ(start.getLanes()[l]->getSuccessor(), border->getLanes()[l]);
        EXPECT_EQ(border->getLanes()[l]->getSuccessor(), wormhole.getLanes()[l]);
        EXPECT_EQ(wormhole.getLanes()[l]->getColor(), l);
    }
    EXPECT_TRUE(near(glm::vec3(border->getPolyline().front()[3]), {0, 500, 500}, 1e-3f));

    // The next chunk's border connector leaves the wormhole chunk's last track and
    // frees the generator track kept for it.
    Chunk& next = course.appendChunk(configuration(12, 2));
    EXPECT_EQ(chunk.getLastGenTrack(), nullptr);
    const Track* nextBorder = chunk.getLastTrack()->getLanes()[0]->getSuccessor()->getTrack();
    EXPECT_EQ(nextBorder->getChunk(), &next);
    EXPECT_EQ(nextBorder->getLevel(), 2);
    EXPECT_TRUE(near(glm::vec3(nextBorder->getPolyline().front()[3]),
                     glm::vec3(chunk.getLastTrack()->getPolyline().back()[3]), 1e-3f));
}

TEST_F(TrackGeneratorTest, ColoursDescendThroughShufflesAndSpirals)
{
    // Over many chunks at a high level every lane carries its predecessor's colour,
    // and the colours of a six-lane track are always a permutation of 0 to 5.
    TrackCourse course(321);
    for (int i = 0; i < 20; ++i) {
        Chunk& chunk = course.appendChunk(configuration(30, 4));
        for (const Track* track : chunk.getTracks()) {
            std::vector<int> colours;
            for (const Lane* lane : track->getLanes()) {
                ASSERT_NE(lane->getPredecessor(), nullptr);
                EXPECT_EQ(lane->getColor(), lane->getPredecessor()->getColor());
                colours.push_back(lane->getColor());
            }
            if (colours.size() == 6) {
                std::sort(colours.begin(), colours.end());
                EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3, 4, 5}));
            }
        }
        course.dropOldest();
    }
}

TEST_F(TrackGeneratorTest, OddChunksAndConfigurationsStillGiveACourse)
{
    // A chunk that follows nothing, with one subchunk end point too few, and a
    // chunk too short for its subchunks: warnings, a course, nothing that is not a number.
    GeneratorConfiguration c = configuration(20, 3);
    c.mSubchunkCount = 1;
    Chunk alone(nullptr, glm::vec3(0.0f), glm::vec3(500.0f, 0.0f, 0.0f));
    TrackGenerator(c).fillChunk(alone);
    EXPECT_EQ(c.mSubchunkCount, 2u);
    ASSERT_FALSE(alone.getTracks().empty());
    ASSERT_NE(alone.getLastTrack(), nullptr);
    for (const Track* track : alone.getTracks())
        for (const glm::mat4& frame : track->getPolyline())
            EXPECT_TRUE(std::isfinite(frame[3][0] + frame[3][1] + frame[3][2]));
    for (const Lane* lane : alone.getTracks().front()->getLanes())
        EXPECT_EQ(lane->getPredecessor(), nullptr);

    // The next chunk joins it, even though it is far shorter than five subchunks.
    Chunk next(nullptr, glm::vec3(500.0f, 0.0f, 0.0f), glm::vec3(1100.0f, 0.0f, 0.0f));
    next.setLinkedChunk(&alone);
    GeneratorConfiguration d = configuration(20, 3);
    TrackGenerator(d).fillChunk(next);
    for (const Lane* lane : alone.getLastTrack()->getLanes())
        EXPECT_NE(lane->getSuccessor(), nullptr);
    TrackGenerator::releaseLastGeneratorTrack(next);
    EXPECT_EQ(next.getLastGenTrack(), nullptr);
}
