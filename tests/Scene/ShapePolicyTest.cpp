/*
 * Tests the shape policies, the two track modifiers and the generator wrappers. Each policy's
 * static generateTracks turns two end points and a lane count into a list of GeneratorTracks, and
 * the tests check control point positions and ups, lane counts and successor links against values
 * worked out by hand. drawsUsed runs a call under the seed given first and returns how many random
 * draws it took, so golden values hold only while a policy keeps its number and order of draws.
 * Tests that cannot predict a draw reseed std::srand in a loop until the wanted case shows up.
 */
#include "SceneTestSupport.h"

#include "Scene/BaseGenerator.h"
#include "Scene/BaseModifier.h"
#include "Scene/HelixPolicy.h"
#include "Scene/LoopPolicy.h"
#include "Scene/RandomizePolicy.h"
#include "Scene/ShufflePolicy.h"
#include "Scene/SpiralPolicy.h"
#include "Scene/SplitLoopPolicy.h"
#include "Scene/StraightPolicy.h"
#include "Scene/TrackTypes.h"
#include "Scene/TwistPolicy.h"
#include "Scene/WormholePolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using SceneTest::drawsUsed;
using SceneTest::findLink;
using SceneTest::near;

namespace {

// Up vector that every unbanked control point is expected to carry.
const glm::vec3 Y(0.0f, 1.0f, 0.0f);

// Only level and difficulty are set and the other fields keep their defaults. Eligibility is
// decided by level and the randomize amplitude by difficulty.
GeneratorConfiguration levelConfiguration(unsigned int level, int difficulty = 5)
{
    GeneratorConfiguration configuration;
    configuration.mLevel = level;
    configuration.mDifficulty = difficulty;
    return configuration;
}

} // namespace

// For the span 150 to 450, a sixth is 50, so the points run from 200 to 400 in four steps of 50.
// The track stays unlinked and unbuilt, so mSuccessors is empty and mTrack is null.
TEST(ShapePolicy, StraightCoversTheMiddleTwoThirds)
{
    GeneratorTrackList out;
    // A straight needs no draws, so the seed given here has no effect on the result.
    EXPECT_EQ(drawsUsed(7, [&] { StraightPolicy::generateTracks({150, 0, 0}, {450, 0, 0}, 6, out); }), 0);
    ASSERT_EQ(out.size(), 1u);
    const GeneratorTrack& track = *out[0];
    EXPECT_EQ(track.mType, TrackTypes::Straight);
    EXPECT_EQ(track.mLaneCount, 6u);
    ASSERT_EQ(track.mControlPoints.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(near(track.mControlPoints[k].position, {200.0f + 50.0f * k, 0, 0}));
        EXPECT_EQ(track.mControlPoints[k].up, Y);
    }
    EXPECT_TRUE(track.mSuccessors.empty());
    EXPECT_EQ(track.mTrack, nullptr);
}

TEST(ShapePolicy, WormholeRunsFromEndToEnd)
{
    GeneratorTrackList out;
    // A wormhole takes no draws and no lane-dependent geometry, and keeps exactly the two end
    // points unchanged.
    WormholePolicy::generateTracks({10, 2, 3}, {300, 4, 5}, 6, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->mType, TrackTypes::Wormhole);
    ASSERT_EQ(out[0]->mControlPoints.size(), 2u);
    EXPECT_EQ(out[0]->mControlPoints[0].position, glm::vec3(10, 2, 3));
    EXPECT_EQ(out[0]->mControlPoints[1].position, glm::vec3(300, 4, 5));
}

TEST(ShapePolicy, LoopTurnsOverTheTopWhileDriftingSideways)
{
    GeneratorTrackList out;
    // The loop is fixed by its end points alone, with zero draws.
    EXPECT_EQ(drawsUsed(7, [&] { LoopPolicy::generateTracks({100, 0, -30}, {400, 20, 30}, 6, out); }), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->mType, TrackTypes::Loop);
    // x is centred on 250, the middle of 100 to 400, while z climbs from -30 towards 30. The up
    // turns a quarter at each point so that it always faces the inside of the loop: +y at the
    // bottom, -x on the far side, -y at the top.
    const glm::vec3 expected[6][2] = {
        {{250, -15, -30}, {0, 1, 0}}, {{362.5f, 10, -20}, {-1, 0, 0}}, {{250, 60, -10}, {0, -1, 0}},
        {{137.5f, 10, 10}, {1, 0, 0}}, {{250, -40, 20}, {0, 1, 0}},    {{325, -10, 25}, {0, 1, 0}},
    };
    ASSERT_EQ(out[0]->mControlPoints.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(out[0]->mControlPoints[i].position, expected[i][0])) << i;
        EXPECT_EQ(out[0]->mControlPoints[i].up, expected[i][1]) << i;
    }
}

TEST(ShapePolicy, HelixClimbsInTurnsChosenByOneDraw)
{
    GeneratorTrackList out;
    // The single draw picks the number of turns. mHelixSize is 120, which puts the circle's radius
    // at 60 around x = 150 and z = 25, the middles of the end points. Two turns of four points
    // give 9 points, and each point rises 260 / 8 = 32.5.
    EXPECT_EQ(drawsUsed(42, [&] { HelixPolicy::generateTracks({0, 0, 0}, {300, 260, 50}, 6, out); }), 1);
    ASSERT_EQ(out.size(), 1u);
    const GeneratorTrack& helix = *out[0];
    EXPECT_EQ(helix.mType, TrackTypes::Helix);
    EXPECT_FLOAT_EQ(helix.mHelixSize, 120.0f);
    // Seed 42 picks two turns out of floor(260 / 50) = 5 possible.
    const glm::vec3 expected[9] = {{150, 0, -35},    {210, 32.5f, 25},  {150, 65, 85},
                                   {90, 97.5f, 25},  {150, 130, -35},   {210, 162.5f, 25},
                                   {150, 195, 85},   {90, 227.5f, 25},  {150, 260, -35}};
    ASSERT_EQ(helix.mControlPoints.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(near(helix.mControlPoints[i].position, expected[i])) << i;
        EXPECT_EQ(helix.mControlPoints[i].up, Y);
    }

    // Going to -z turns the other way; one turn gives five points.
    for (unsigned int seed = 1; seed < 200; ++seed) {
        out.clear();
        std::srand(seed);
        HelixPolicy::generateTracks({0, 0, 0}, {300, 160, -50}, 6, out);
        if (out[0]->mControlPoints.size() != 5)
            continue;
        // A negative dz flips the sign of mHelixSize, so the circle's centre becomes z = -25 and
        // the first point sits at -25 + 60 = 35.
        EXPECT_FLOAT_EQ(out[0]->mHelixSize, -120.0f);
        EXPECT_TRUE(near(out[0]->mControlPoints[0].position, {150, 0, 35}));
        EXPECT_TRUE(near(out[0]->mControlPoints[2].position, {150, 80, -85}));
        return;
    }
    // Reached only if none of the seeds from 1 to 199 picked a single turn.
    FAIL() << "no seed gave a single turn";
}

TEST(ShapePolicy, ShufflePermutesTheLanesWithOneDrawEach)
{
    GeneratorTrackList out;
    // Six draws, one per lane. The list holds the entry track, then one single-lane track for each
    // lane, then the exit track.
    EXPECT_EQ(drawsUsed(42, [&] { ShufflePolicy::generateTracks({100, 10, -20}, {400, 40, 30}, 6, out); }), 6);
    ASSERT_EQ(out.size(), 8u);
    const GeneratorTrack& entry = *out.front();
    const GeneratorTrack& exit = *out.back();
    EXPECT_EQ(entry.mLaneCount, 6u);
    EXPECT_EQ(exit.mLaneCount, 6u);
    // The entry and exit sit at 1/6, 2/6, 4/6 and 5/6 of the span (300, 30, 50). For example, 1/6
    // gives x = 100 + 50, y = 10 + 5 and z = -20 + 50/6 = -11.667.
    EXPECT_TRUE(near(entry.mControlPoints[0].position, {150, 15, -11.6666667f}));
    EXPECT_TRUE(near(entry.mControlPoints[1].position, {200, 20, -3.3333333f}));
    EXPECT_TRUE(near(exit.mControlPoints[0].position, {300, 30, 13.3333333f}));
    EXPECT_TRUE(near(exit.mControlPoints[1].position, {350, 35, 21.6666667f}));

    // The permutation of seed 42.
    const int perm[6] = {0, 1, 3, 2, 4, 5};
    // Collecting the exit lanes in a set proves that no two lane tracks end on the same exit lane,
    // so the links form a permutation.
    std::set<int> exitLanes;
    for (int i = 0; i < 6; ++i) {
        const GeneratorTrack& lane = *out[1 + i];
        EXPECT_EQ(lane.mLaneCount, 1u);
        EXPECT_EQ(lane.mType, TrackTypes::Shuffle);
        // Entry lane i feeds lane track i (out[1 + i]) at its lane 0, and that track goes on into
        // exit lane perm[i].
        ASSERT_EQ(entry.mSuccessors[i].target, &lane);
        EXPECT_EQ(entry.mSuccessors[i].fromLane, i);
        EXPECT_EQ(entry.mSuccessors[i].toLane, 0);
        ASSERT_EQ(lane.mSuccessors.size(), 1u);
        EXPECT_EQ(lane.mSuccessors[0].target, &exit);
        EXPECT_EQ(lane.mSuccessors[0].fromLane, 0);
        EXPECT_EQ(lane.mSuccessors[0].toLane, perm[i]);
        exitLanes.insert(lane.mSuccessors[0].toLane);
    }
    EXPECT_EQ(exitLanes.size(), 6u);
    // Lane 2 crosses to the place of lane 3, keeping its height.
    const glm::vec3 up(-0.0963597372f, 0.990364015f, -0.0160599556f);
    // out[3] is the track of lane 2, which perm sends to exit lane 3. Its sideways drift tilts the
    // up away from +y.
    EXPECT_TRUE(near(out[3]->mControlPoints[0].position, {237.889969f, 22.2644539f, 1.46831095f}));
    EXPECT_TRUE(near(out[3]->mControlPoints[1].position, {262.399109f, 24.7644558f, 8.57986832f}));
    EXPECT_TRUE(near(out[3]->mControlPoints[1].up, up));
}

TEST(ShapePolicy, SpiralWindsFourArmsAboutTheCentre)
{
    GeneratorTrackList out;
    // One draw sets the turn step. Seven tracks come in the order in, a, d, c, e, b, out.
    EXPECT_EQ(drawsUsed(42, [&] { SpiralPolicy::generateTracks({0, 0, 0}, {600, 0, 0}, 6, out); }), 1);
    ASSERT_EQ(out.size(), 7u);
    const GeneratorTrack& in = *out[0];
    const GeneratorTrack& a = *out[1];
    const GeneratorTrack& d = *out[2];
    const GeneratorTrack& c = *out[3];
    const GeneratorTrack& e = *out[4];
    const GeneratorTrack& b = *out[5];
    const GeneratorTrack& outTrack = *out[6];
    for (const auto* arm : {&a, &b, &d, &e})
        EXPECT_EQ(arm->mLaneCount, 1u);
    // The central track c carries two lanes and runs along the axis, so five tracks hold all six
    // lanes.
    EXPECT_EQ(c.mLaneCount, 2u);
    // The in track's points lie at 1/24 and 1/12 of the 600 span, and the out track mirrors them.
    EXPECT_TRUE(near(in.mControlPoints[0].position, {25, 0, 0}));
    EXPECT_TRUE(near(in.mControlPoints[1].position, {50, 0, 0}));
    EXPECT_TRUE(near(outTrack.mControlPoints[0].position, {550, 0, 0}));
    EXPECT_TRUE(near(outTrack.mControlPoints[1].position, {575, 0, 0}));
    // Each arm and the central track run from x = 125 to 475 in 14 steps of 25, so point 7 is the
    // middle at x = 300.
    for (const auto* track : {&a, &b, &c, &d, &e})
        EXPECT_EQ(track->mControlPoints.size(), 15u);

    // Arms start 72/7 from the centre line, 90 degrees apart, and stand 240/7 off in the middle.
    EXPECT_TRUE(near(a.mControlPoints[0].position, {125, 0, -72.0f / 7.0f}, 1e-3f));
    EXPECT_TRUE(near(d.mControlPoints[0].position, {125, 72.0f / 7.0f, 0}, 1e-3f));
    EXPECT_TRUE(near(b.mControlPoints[0].position, {125, 0, 72.0f / 7.0f}, 1e-3f));
    EXPECT_TRUE(near(e.mControlPoints[0].position, {125, -72.0f / 7.0f, 0}, 1e-3f));
    EXPECT_TRUE(near(c.mControlPoints[7].position, {300, 0, 0}));
    // Seed 42 turns by 12 degrees per point: -90 + 84 degrees in the middle, up facing the axis.
    EXPECT_TRUE(near(a.mControlPoints[7].position, {300, 34.0978928f, -3.58383298f}, 1e-3f));
    // At point 7 the arm lies at (0, 34.1, -3.58) from the axis, and its up is the negated unit
    // direction of that offset, facing the axis.
    EXPECT_TRUE(near(a.mControlPoints[7].up, {0, -0.994521916f, 0.104528464f}));
    EXPECT_TRUE(near(a.mControlPoints[14].position, {475, 2.13851976f, 10.0609465f}, 1e-3f));

    // Entry lanes 0, 1, 2, 4 and 5 feed a, d, c, b and e. Each arm ends on the mirrored lane, for
    // example a goes from lane 0 to lane 5 and e from lane 5 to lane 0, while c keeps lanes 2 and
    // 3.
    const struct { const GeneratorTrack* from; const GeneratorTrack* to; int fromLane; int toLane; } links[] = {
        {&in, &a, 0, 0}, {&in, &d, 1, 0}, {&in, &c, 2, 0}, {&in, &b, 4, 0}, {&in, &e, 5, 0},
        {&e, &outTrack, 0, 0}, {&b, &outTrack, 0, 1}, {&c, &outTrack, 0, 2}, {&d, &outTrack, 0, 4},
        {&a, &outTrack, 0, 5},
    };
    for (const auto& link : links) {
        const auto* found = findLink(*link.from, link.to);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->fromLane, link.fromLane);
        EXPECT_EQ(found->toLane, link.toLane);
    }
}

TEST(ShapePolicy, SpiralStepsComeFromOneDraw)
{
    // The arms turn 168 degrees in all at step 1 and 840 degrees at step 5: compare
    // the end direction of arm A with the turned start direction.
    std::set<int> steps;
    // The loop stops once all three step values have been seen, or after seed 39.
    for (unsigned int seed = 1; seed < 40 && steps.size() < 3; ++seed) {
        std::srand(seed);
        // Repeats the policy's single draw under the same seed to predict its step, which can be
        // 1, 3 or 5.
        const int step = 2 * (std::rand() % 3) + 1;
        GeneratorTrackList out;
        // Reseeding is needed because the prediction above used up the first draw.
        std::srand(seed);
        SpiralPolicy::generateTracks({0, 0, 0}, {600, 0, 0}, 6, out);
        // out[1] is arm a. Its start and end directions are taken from the axis points at x = 125
        // and x = 475.
        const glm::vec3 start = glm::normalize(out[1]->mControlPoints.front().position - glm::vec3(125, 0, 0));
        const glm::vec3 end = glm::normalize(out[1]->mControlPoints.back().position - glm::vec3(475, 0, 0));
        // Each step unit gives 12 degrees over 14 intervals, so 14 × 12 = 168 degrees per unit.
        const float turn = glm::radians(168.0f * static_cast<float>(step));
        // Right-hand turn about +x: (y, z) rotated by the angle.
        const glm::vec3 expected(0, start.y * std::cos(turn) - start.z * std::sin(turn),
                                 start.y * std::sin(turn) + start.z * std::cos(turn));
        EXPECT_TRUE(near(end, expected, 1e-3f)) << "step " << step;
        steps.insert(step);
    }
    EXPECT_EQ(steps, (std::set<int>{1, 3, 5}));
}

TEST(ShapePolicy, SplitLoopHalvesTheLanes)
{
    // With 6 lanes the split is 3 + 3, and with 5 lanes it is 2 + 3. The odd lane goes to the
    // second half.
    for (unsigned int lanes : {6u, 5u}) {
        GeneratorTrackList out;
        // The split loop takes zero draws.
        EXPECT_EQ(drawsUsed(3, [&] { SplitLoopPolicy::generateTracks({0, 0, 0}, {400, 0, 0}, lanes, out); }), 0);
        ASSERT_EQ(out.size(), 4u);
        const unsigned int w = lanes / 2;
        EXPECT_EQ(out[0]->mLaneCount, lanes);
        EXPECT_EQ(out[1]->mLaneCount, w);
        EXPECT_EQ(out[2]->mLaneCount, lanes - w);
        EXPECT_EQ(out[3]->mLaneCount, lanes);
        for (const auto& track : out)
            EXPECT_EQ(track->mType, TrackTypes::SplitLoop);
        // The first half takes entry lanes from 0 and the second from w, and both rejoin the exit
        // at the same offsets.
        EXPECT_EQ(findLink(*out[0], out[1].get())->fromLane, 0);
        EXPECT_EQ(findLink(*out[0], out[2].get())->fromLane, static_cast<int>(w));
        EXPECT_EQ(findLink(*out[1], out[3].get())->toLane, 0);
        EXPECT_EQ(findLink(*out[2], out[3].get())->toLane, static_cast<int>(w));
        // The same positions are expected for both lane counts, so the geometry does not depend on
        // the lane count.
        EXPECT_TRUE(near(out[0]->mControlPoints[1].position, {350, 0, 0}));
        EXPECT_TRUE(near(out[1]->mControlPoints[0].position, {50, 0, -12.5f}));
        EXPECT_TRUE(near(out[2]->mControlPoints[1].position, {200, -50, 25}));
        EXPECT_TRUE(near(out[3]->mControlPoints[0].position, {300, -25, 0}));
        EXPECT_TRUE(near(out[3]->mControlPoints[1].position, {350, -12.5f, 0}));
    }
}

// The rows place the thresholds: the loop needs a sideways offset between 40 and 49 from level 1
// on, and the helix needs a rise between 100.9 and 101 and an offset between 20 and 21 from level
// 2 on. Swapped or negative end points still pass, so both checks use magnitudes.
TEST(ShapePolicy, EligibilityFollowsLevelAndEndPoints)
{
    const struct {
        bool (*test)(const GeneratorConfiguration&, const glm::vec3&, const glm::vec3&);
        unsigned int level;
        glm::vec3 from, to;
        bool eligible;
    } cases[] = {
        {&StraightPolicy::isEligible, 0, {0, 0, 0}, {1, 0, 0}, true},
        {&WormholePolicy::isEligible, 0, {0, 0, 0}, {1, 0, 0}, true},
        {&LoopPolicy::isEligible, 1, {0, 0, 0}, {300, 0, 40}, false},
        {&LoopPolicy::isEligible, 1, {0, 0, 0}, {300, 0, 49}, true},
        {&LoopPolicy::isEligible, 1, {0, 0, 49}, {300, 0, 0}, true},
        {&LoopPolicy::isEligible, 0, {0, 0, 0}, {300, 0, 49}, false},
        {&HelixPolicy::isEligible, 2, {0, 0, 0}, {300, 101, 21}, true},
        {&HelixPolicy::isEligible, 2, {0, 0, 0}, {300, 100.9f, 21}, false},
        {&HelixPolicy::isEligible, 2, {0, 101, 0}, {300, 0, -21}, true},
        {&HelixPolicy::isEligible, 2, {0, 0, 0}, {300, 101, 20}, false},
        {&HelixPolicy::isEligible, 1, {0, 0, 0}, {300, 101, 21}, false},
        {&ShufflePolicy::isEligible, 0, {}, {}, false},
        {&ShufflePolicy::isEligible, 1, {}, {}, true},
        {&SplitLoopPolicy::isEligible, 1, {}, {}, false},
        {&SplitLoopPolicy::isEligible, 2, {}, {}, true},
        {&SpiralPolicy::isEligible, 2, {}, {}, false},
        {&SpiralPolicy::isEligible, 3, {}, {}, true},
    };
    // Counts rows so that a failure names the case it came from.
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.test(levelConfiguration(c.level), c.from, c.to), c.eligible) << "case " << i;
        ++i;
    }

    // A modifier answers for the generator it wraps.
    auto config = levelConfiguration(1);
    // The randomize modifier adds no condition of its own, so the loop's sideways rule decides
    // alone.
    BaseModifier<RandomizePolicy> loop(std::make_unique<BaseGenerator<LoopPolicy>>(config), config);
    EXPECT_TRUE(loop.isEligibleForGeneration({0, 0, 0}, {300, 0, 60}));
    EXPECT_FALSE(loop.isEligibleForGeneration({0, 0, 0}, {300, 0, 10}));
}

TEST(ShapeModifier, RandomizeMovesEveryPointWithThreeDraws)
{
    const auto wormhole = [] {
        GeneratorTrackList out;
        WormholePolicy::generateTracks({0, 0, 0}, {8, 8, 0}, 6, out);
        return std::move(out[0]);
    };
    // Amplitude 0 (difficulty 0 or 1) leaves everything alone.
    for (int difficulty : {0, 1}) {
        auto track = wormhole();
        // amplitude(difficulty) is zero for difficulty 0 and 1, so no draws are made and no point
        // moves.
        EXPECT_EQ(drawsUsed(42, [&] { RandomizePolicy::modifyTrack(*track, levelConfiguration(0, difficulty)); }), 0);
        EXPECT_EQ(track->mControlPoints[1].position, glm::vec3(8, 8, 0));
    }
    // Difficulty 10: amplitude 5, offsets in [-2, 2]; golden values of seed 42.
    auto track = wormhole();
    // Two points with three draws each, one per axis, make six.
    EXPECT_EQ(drawsUsed(42, [&] { RandomizePolicy::modifyTrack(*track, levelConfiguration(0, 10)); }), 6);
    // The first point starts at the origin, so its position is exactly the offset. Ups are never
    // changed.
    EXPECT_EQ(track->mControlPoints[0].position, glm::vec3(-1, -2, -1));
    EXPECT_EQ(track->mControlPoints[1].position, glm::vec3(9, 8, -1));
    EXPECT_EQ(track->mControlPoints[1].up, Y);

    // Amplitude is half the difficulty, capped at 30.
    EXPECT_EQ(RandomizePolicy::amplitude(10), 5);
    EXPECT_EQ(RandomizePolicy::amplitude(60), 30);
    EXPECT_EQ(RandomizePolicy::amplitude(1000), 30);
    // Difficulty 60 and more: offsets in [-15, 14].
    float low = 0.0f;
    float high = 0.0f;
    std::srand(5);
    for (int i = 0; i < 200; ++i) {
        auto moved = wormhole();
        RandomizePolicy::modifyTrack(*moved, levelConfiguration(0, 80));
        const glm::vec3 offset = moved->mControlPoints[0].position;
        low = std::min({low, offset.x, offset.y, offset.z});
        high = std::max({high, offset.x, offset.y, offset.z});
    }
    EXPECT_EQ(low, -15.0f);
    EXPECT_EQ(high, 14.0f);
}

TEST(ShapeModifier, TwistTurnsTheUpAQuarterPerStep)
{
    GeneratorTrackList out;
    WormholePolicy::generateTracks({0, 0, 0}, {800, 0, 0}, 6, out);
    // 800 units become 8 runs of 100, and the up turns a quarter about +x at each point: y, z, -y,
    // -z.
    TwistPolicy::modifyTrack(*out[0], GeneratorConfiguration{});
    const auto& points = out[0]->mControlPoints;
    ASSERT_EQ(points.size(), 9u);
    const glm::vec3 ups[4] = {{0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(near(points[i].position, {100.0f * i, 0, 0})) << i;
        EXPECT_TRUE(near(points[i].up, ups[i % 4], 1e-5f)) << i;
    }

    // Several points: each inner point appears once between its two runs.
    GeneratorTrack three(6, TrackTypes::Wormhole);
    three.mControlPoints = {{{0, 0, 0}, Y}, {{80, 0, 0}, Y}, {{160, 0, 0}, Y}};
    TwistPolicy::modifyTrack(three, GeneratorConfiguration{});
    // Each of the two input runs is cut into 8 intervals, giving 1 + 8 + 8 = 17 points. Distances
    // above 1 show the shared middle point is not doubled.
    ASSERT_EQ(three.mControlPoints.size(), 17u);
    for (std::size_t i = 1; i < three.mControlPoints.size(); ++i)
        EXPECT_GT(glm::length(three.mControlPoints[i].position - three.mControlPoints[i - 1].position), 1.0f);
}

TEST(ShapeGenerator, BaseGeneratorAppendsOneSubchunkAndModifiersChangeOnlyIt)
{
    auto config = levelConfiguration(0, 20);
    GeneratorChunk chunk;
    BaseGenerator<StraightPolicy> straight(config);
    straight.generate(chunk, {0, 0, 0}, {300, 0, 0});
    BaseModifier<RandomizePolicy> randomized(std::make_unique<BaseGenerator<StraightPolicy>>(config), config);
    // At difficulty 20 the amplitude is 10, and the straight's five points take three draws each,
    // making 15.
    EXPECT_EQ(drawsUsed(9, [&] { randomized.generate(chunk, {300, 0, 0}, {600, 0, 0}); }), 15);
    ASSERT_EQ(chunk.mSubchunks.size(), 2u);
    // The first subchunk keeps its exact straight point at 0 + 300/6, so the modifier touched only
    // the subchunk it appended.
    EXPECT_TRUE(near(chunk.mSubchunks[0][0]->mControlPoints[0].position, {50, 0, 0}));
    const glm::vec3 moved = chunk.mSubchunks[1][0]->mControlPoints[0].position - glm::vec3(350, 0, 0);
    // Offsets with amplitude 10 stay within 5 on every axis.
    EXPECT_LE(std::max({std::abs(moved.x), std::abs(moved.y), std::abs(moved.z)}), 5.0f);
}
