/*
 * Checks how Track turns flat control values into a course of frames. The values are six floats
 * per point: a position, then an up vector. Each test builds tracks through makeTrack from the
 * straight or winding helpers. It then reads back the frames (getPolyline, getSample, sampleAt),
 * the arc-length deltas, the end, the lanes and the control axes. CapturedStdout collects the log
 * output so that warnings and errors can be counted by their exact text.
 */
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace WorldTest;

namespace {

// Gives every lane a colour through colours(lanes), so the only refusals left are the ones a test
// provokes on purpose. A null chunk means there is no previous chunk's track to offset from, so
// positions stay as given.
std::unique_ptr<Track> makeTrack(const std::vector<float>& values, unsigned int lanes = 1, Chunk* chunk = nullptr)
{
    return std::make_unique<Track>(chunk, values, lanes, colours(lanes), false);
}

// Columns are read as glm stores them: 0 is side, 1 is up, 2 is minus forward, and 3 is position.
// The checks require unit axes, pairwise orthogonal axes, a right-handed basis with side = forward
// x up, a bottom row of 0 0 0 1, and all entries finite. The ASSERT only leaves this helper, not
// the calling test.
void expectProperFrame(const glm::mat4& f, const std::string& where)
{
    const glm::vec3 side(f[0]), up(f[1]), forward = -glm::vec3(f[2]);
    EXPECT_NEAR(glm::length(side), 1.0f, 1e-4f) << where;
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f) << where;
    EXPECT_NEAR(glm::length(forward), 1.0f, 1e-4f) << where;
    EXPECT_NEAR(glm::dot(side, up), 0.0f, 1e-4f) << where;
    EXPECT_NEAR(glm::dot(side, forward), 0.0f, 1e-4f) << where;
    EXPECT_NEAR(glm::dot(up, forward), 0.0f, 1e-4f) << where;
    EXPECT_LT(glm::length(glm::cross(forward, up) - side), 1e-4f) << where << ": side = forward x up";
    EXPECT_EQ(f[0][3], 0.0f);
    EXPECT_EQ(f[1][3], 0.0f);
    EXPECT_EQ(f[2][3], 0.0f);
    EXPECT_EQ(f[3][3], 1.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            ASSERT_TRUE(std::isfinite(f[c][r])) << where;
}

} // namespace

// The frame count should be about the arc length rounded up, with at least ten frames. A
// 150.4-long line gives 150 or 151 frames whether it has 2 or 6 points, and a 7-long line gives
// 10.
TEST(Track, FrameCountFollowsTheArcLength)
{
    struct Case {
        float length;
        int points;
        unsigned int lowest;
        unsigned int highest;
    };
    const Case cases[] = {
        {150.4f, 2, 150, 151}, // about the length rounded up
        {150.4f, 6, 150, 151}, // the same line as a cubic
        {7.0f, 2, 10, 10},     // short tracks get the minimum of ten frames
        {7.0f, 4, 10, 10},
        {0.5f, 3, 10, 10},
        {999.6f, 5, 999, 1000},
    };
    for (const Case& c : cases) {
        auto track = makeTrack(straight({0, 0, 0}, {c.length, 0, 0}, c.points));
        const unsigned int n = track->getPolylineResolution();
        EXPECT_GE(n, c.lowest) << "length " << c.length << ", " << c.points << " points";
        EXPECT_LE(n, c.highest) << "length " << c.length << ", " << c.points << " points";
        ASSERT_EQ(track->getPolyline().size(), n);
        ASSERT_EQ(track->getDeltas().size(), n);
        // The tolerance is 0.1 % of the length plus 1e-3: about ±0.151 for 150.4 and ±1.0 for
        // 999.6.
        EXPECT_NEAR(track->getLength(), c.length, 1e-3f * c.length + 1e-3f);

        EXPECT_LT(glm::length(glm::vec3(track->getSample(0)[3])), 1e-5f);
        EXPECT_LT(glm::distance(glm::vec3(track->getSample(static_cast<int>(n - 1))[3]),
                                glm::vec3(c.length, 0, 0)),
                  1e-3f);
        // Evenly spaced, first frame at the start, last exactly at the end (the
        // last steps, which ran past the curve's end, may be shorter).
        if (c.length < 1.0f)
            continue; // shorter than one step: the frames pile up at the end
        // The gaps are distances between neighbouring frame positions. On a straight line they
        // equal the arc-length steps.
        std::vector<float> gaps;
        for (unsigned int i = 1; i < n; ++i)
            gaps.push_back(glm::distance(glm::vec3(track->getSample(static_cast<int>(i))[3]),
                                         glm::vec3(track->getSample(static_cast<int>(i - 1))[3])));
        // The first gap is the reference step. Example: 150.4 over 150 gaps (151 frames) is about
        // 1.003, which is inside (0.5, 1.02).
        const float step = gaps.front();
        EXPECT_GT(step, 0.5f);
        EXPECT_LT(step, 1.02f);
        // The loop stops before the last two gaps, which may be shorter. The next loop still
        // bounds those two from above.
        for (std::size_t i = 0; i + 2 < gaps.size(); ++i)
            ASSERT_NEAR(gaps[i], step, 0.01f * step) << "length " << c.length << ", frame " << i + 1;
        for (float gap : gaps)
            EXPECT_LE(gap, step * 1.01f);
    }
}

// A determinant of 1 means the upper 3x3 is a rotation with no reflection. The translation column
// does not change it, because the bottom row is 0 0 0 1.
TEST(Track, FramesAreOrthonormalRightHandedAndFollowTheCurve)
{
    auto track = makeTrack(winding());
    ASSERT_GT(track->getPolylineResolution(), 100u);
    const auto& frames = track->getPolyline();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        expectProperFrame(frames[i], "frame " + std::to_string(i));
        EXPECT_NEAR(glm::determinant(frames[i]), 1.0f, 1e-4f);
        if (i > 0) {
            // Minus column 2 points to the next frame.
            const glm::vec3 ahead = glm::vec3(frames[i][3]) - glm::vec3(frames[i - 1][3]);
            // A dot product above 0.95 allows the step to the next frame to turn at most about 18
            // degrees from that frame's forward direction.
            EXPECT_GT(glm::dot(glm::normalize(ahead), -glm::vec3(frames[i - 1][2])), 0.95f) << i;
        }
    }

    // Straight along +x with up +y: side is +z.
    auto line = makeTrack(straight({0, 0, 0}, {20, 0, 0}));
    // With forward +x and up +y, side = x × y = +z, and column 2 holds minus forward, which is -x.
    const glm::mat4 f = line->getSample(3);
    EXPECT_LT(glm::length(glm::vec3(f[0]) - glm::vec3(0, 0, 1)), 1e-6f);
    EXPECT_LT(glm::length(glm::vec3(f[1]) - glm::vec3(0, 1, 0)), 1e-6f);
    EXPECT_LT(glm::length(glm::vec3(f[2]) - glm::vec3(-1, 0, 0)), 1e-6f);
}

// Runs over a curve, a short line raised to ten frames, and a 4-point line with a slope. In each
// case the first delta must be exactly 0, the deltas must strictly increase, and the last must lie
// within 0.1 of 1.
TEST(Track, DeltasRiseFromZeroToAboutOne)
{
    for (const auto& values : {winding(), straight({0, 0, 0}, {7, 0, 0}), straight({0, 0, 0}, {42.3f, 1, 0}, 4)}) {
        auto track = makeTrack(values);
        const auto& deltas = track->getDeltas();
        EXPECT_EQ(deltas.front(), 0.0f);
        for (std::size_t i = 1; i < deltas.size(); ++i)
            EXPECT_GT(deltas[i], deltas[i - 1]);
        EXPECT_NEAR(deltas.back(), 1.0f, 0.1f);
    }
}

// Example: length 3 gives 10 frames, and the check starts at ceil(3)+3 = 6, so deltas[6] = 6/9.
// For length 7 the start is 10, so only the exact final 1 is checked.
TEST(Track, FramesBeyondTheLengthTableGetEvenlySpacedDeltas)
{
    // Tracks raised to the minimum of ten frames have fewer arc-length entries than frames.
    for (float length : {0.5f, 3.0f, 7.0f}) {
        auto track = makeTrack(straight({0, 0, 0}, {length, 0, 0}));
        const auto& deltas = track->getDeltas();
        ASSERT_EQ(deltas.size(), 10u);
        EXPECT_EQ(deltas.back(), 1.0f) << length;
        for (std::size_t i = static_cast<std::size_t>(std::ceil(length)) + 3; i < 10; ++i)
            EXPECT_FLOAT_EQ(deltas[i], static_cast<float>(i) / 9.0f) << length << ", frame " << i;
    }
}

TEST(Track, SampleAtHitsFramesAtTheEndsAndBetween)
{
    // A 10.5-long line yields 11 frames (indices 0 to 10). The cases show sampleAt clamping t to
    // [0, 1]: -3 gives frame 0, 7 gives frame 10, and 0.5 × 10 = 5 hits frame 5 exactly.
    auto track = makeTrack(straight({0, 0, 0}, {10.5f, 0, 0}, 3));
    ASSERT_EQ(track->getPolylineResolution(), 11u);
    const auto& frames = track->getPolyline();
    struct Case {
        float t;
        std::size_t frame;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{-3.0f, 0}, Case{1.0f, 10}, Case{7.0f, 10}, Case{0.5f, 5}})
        EXPECT_EQ(track->sampleAt(c.t), frames[c.frame]) << "t " << c.t;
    // A NaN t is expected to give the first frame rather than a NaN matrix.
    EXPECT_EQ(track->sampleAt(std::nanf("")), frames[0]);

    auto curvy = makeTrack(winding());
    const auto& cf = curvy->getPolyline();
    // Dividing by size-1 maps t = i/last onto frame i.
    const float last = static_cast<float>(cf.size() - 1);
    for (std::size_t i = 0; i < cf.size(); i += 7)
        EXPECT_LT(maxDifference(curvy->sampleAt(static_cast<float>(i) / last), cf[i]), 1e-3f) << i;
    // Between two frames: position interpolated, axes unit length.
    const glm::mat4 mid = curvy->sampleAt(10.5f / last);
    expectProperFrame(mid, "between frames 10 and 11");
    EXPECT_LT(glm::length(glm::vec3(mid[3]) - 0.5f * (glm::vec3(cf[10][3]) + glm::vec3(cf[11][3]))), 1e-3f);
}

TEST(Track, GetEndGivesTheLastPositionAndUp)
{
    // The line runs from (1,2,3) to (31,2,3) with up +z. getEnd gives three position values and
    // then three up values, so end[0] is 31 and end[5] is 1.
    auto track = makeTrack(straight({1, 2, 3}, {31, 2, 3}, 4, {0, 0, 1}));
    const std::vector<float> end = track->getEnd();
    ASSERT_EQ(end.size(), 6u);
    const glm::mat4 last = track->getPolyline().back();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(end[static_cast<std::size_t>(i)], last[3][i]);
        EXPECT_EQ(end[static_cast<std::size_t>(i) + 3], last[1][i]);
    }
    EXPECT_NEAR(end[0], 31.0f, 1e-4f);
    EXPECT_NEAR(end[5], 1.0f, 1e-5f);
}

// A track is placed relative to the last track of its chunk's linked chunk. head ends at
// (50,10,5), so a line from the origin to (30,0,0) in the second chunk runs from (50,10,5) to
// (80,10,5).
TEST(Track, PositionsAreRelativeToThePreviousChunksLastTrack)
{
    Chunk first(nullptr, {0, -100, -100}, {1000, 100, 100});
    Chunk second(nullptr, {1000, -100, -100}, {2000, 100, 100});
    second.setLinkedChunk(&first);
    auto head = makeTrack(straight({0, 0, 0}, {50, 10, 5}), 1, &first);
    const std::vector<float> values = straight({0, 0, 0}, {30, 0, 0});

    // The linked chunk decides the offset, so a track in head's own chunk stays at the origin.
    auto sameChunk = makeTrack(values, 1, &first);
    EXPECT_LT(glm::length(glm::vec3(sameChunk->getSample(0)[3])), 1e-5f);

    // Without a last track in the linked chunk the positions stay absolute.
    auto noLast = makeTrack(values, 1, &second);
    EXPECT_LT(glm::length(glm::vec3(noLast->getSample(0)[3])), 1e-5f);

    first.setLastTrack(head.get());
    auto shifted = makeTrack(values, 1, &second);
    EXPECT_LT(glm::distance(glm::vec3(shifted->getSample(0)[3]), glm::vec3(50, 10, 5)), 1e-3f);
    EXPECT_LT(glm::distance(glm::vec3(shifted->getPolyline().back()[3]), glm::vec3(80, 10, 5)), 1e-3f);
}

// Each case gives control values, lane and colour counts, the exact log line expected once, and
// whether a track is still built. A refused track keeps its lane count but has no frames and no
// lanes, and reports 256 as its resolution.
TEST(Track, RefusesBadControlValuesWithAClearMessage)
{
    struct Case {
        std::vector<float> values;
        unsigned int lanes;
        unsigned int colours;
        const char* message;
        bool built;
    };
    std::vector<float> withNan = straight({0, 0, 0}, {20, 0, 0});
    // Index 3 is the x of the first point's up, and index 6 is the x of the second point's
    // position.
    withNan[3] = std::nanf("");
    std::vector<float> withInf = straight({0, 0, 0}, {20, 0, 0});
    withInf[6] = INFINITY;
    std::vector<float> trailing = straight({0, 0, 0}, {20, 0, 0});
    // 13 values contain two full points, so the trailing NaN is never read. It only causes the
    // warning about a size that is no multiple of 6.
    trailing.push_back(std::nanf("")); // ignored: beyond the last full point
    const Case cases[] = {
        {{}, 1, 1, "Error:   Track::Track: Not enough data for a Track.", false},
        {std::vector<float>(11, 1.0f), 2, 2, "Error:   Track::Track: Not enough data for a Track.", false},
        {straight({0, 0, 0}, {20, 0, 0}), 3, 2,
         "Error:   Track::Track: Not enough colors for specified amount of lanes.", false},
        {withNan, 1, 1, "Error:   Track::Track: splineValues hold a value that is not a finite number.", false},
        {withInf, 1, 1, "Error:   Track::Track: splineValues hold a value that is not a finite number.", false},
        {trailing, 1, 1, "Warning: Track::Track: Size of splineValues is no multiple of 6.", true},
    };
    for (const Case& c : cases) {
        CapturedStdout out;
        Track track(nullptr, c.values, c.lanes, colours(c.colours), false);
        EXPECT_EQ(out.count(c.message), 1) << out.text();
        EXPECT_EQ(track.getLaneCount(), c.lanes);
        if (c.built) {
            EXPECT_EQ(track.getLanes().size(), c.lanes);
            EXPECT_FALSE(track.getPolyline().empty());
            continue;
        }
        EXPECT_TRUE(track.getPolyline().empty());
        EXPECT_TRUE(track.getLanes().empty());
        EXPECT_EQ(track.getPolylineResolution(), 256u);
    }
}

// Adding 1 to 5 extra values to 12 still leaves two full points. The extra 500s are ignored, so
// the end stays at x = 20 and the length at 20.
TEST(Track, ThirteenToSeventeenValuesUseTwoPoints)
{
    for (std::size_t extra = 1; extra <= 5; ++extra) {
        std::vector<float> values = straight({0, 0, 0}, {20, 0, 0});
        for (std::size_t i = 0; i < extra; ++i)
            values.push_back(500.0f);
        CapturedStdout out;
        auto track = makeTrack(values);
        EXPECT_EQ(out.count("Size of splineValues is no multiple of 6."), 1);
        EXPECT_NEAR(track->getEnd()[0], 20.0f, 1e-4f);
        EXPECT_NEAR(track->getLength(), 20.0f, 1e-3f);
    }
}

// Three values are too few for a track, so every accessor falls back to the identity frame. getEnd
// falls back to the origin with up +y. The "no frames" warning is expected exactly once in all
// this output.
TEST(Track, ATrackWithoutFramesIsNeverReadPastItsEnd)
{
    CapturedStdout out;
    Track track(nullptr, {1, 2, 3}, 2, colours(2), false);
    EXPECT_EQ(track.sampleAt(0.5f), glm::mat4(1.0f));
    EXPECT_EQ(track.sampleAt(1.0f), glm::mat4(1.0f));
    EXPECT_EQ(track.getSample(0), glm::mat4(1.0f));
    EXPECT_EQ(track.getSample(255), glm::mat4(1.0f));
    const std::vector<float> end = track.getEnd();
    EXPECT_EQ(end, (std::vector<float>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(out.count("Warning: Track: the track has no frames"), 1) << out.text();
}

// Indices below 0 or at or above n each give the identity frame and one getSample warning. n-1 is
// the last valid index.
TEST(Track, OutOfRangeSamplesGiveTheIdentityAndAWarning)
{
    auto track = makeTrack(straight({0, 0, 0}, {20, 0, 0}));
    const int n = static_cast<int>(track->getPolylineResolution());
    for (int i : {-1, n, n + 100, -1000000}) {
        CapturedStdout out;
        EXPECT_EQ(track->getSample(i), glm::mat4(1.0f));
        EXPECT_EQ(out.count("Warning: Track::getSample: index"), 1) << i;
    }
    EXPECT_EQ(track->getSample(n - 1), track->getPolyline().back());
}

TEST(Track, DegenerateCurvesGiveFiniteFrames)
{
    struct Case {
        const char* name;
        std::vector<float> values;
    };
    std::vector<float> cusp = straight({0, 0, 0}, {30, 0, 0}, 4);
    // Index 6 is the second point's x. Setting it to 0 puts the first two points on top of each
    // other at the origin.
    cusp[6] = 0.0f; // second point on the first: no derivative at the start
    const Case cases[] = {
        {"two points in one place", straight({5, 5, 5}, {5, 5, 5})},
        {"six points in one place", straight({1, 2, 3}, {1, 2, 3}, 6)},
        {"zero tangent at the start", cusp},
        {"up along the course", straight({0, 0, 0}, {0, 40, 0}, 4, {0, 1, 0})},
        {"no up at all", straight({0, 0, 0}, {40, 0, 0}, 3, {0, 0, 0})},
    };
    // Every degenerate case still has to give at least ten proper frames. With three lanes, each
    // lane's inverse length must be finite and not negative.
    for (const Case& c : cases) {
        CapturedStdout out;
        auto track = makeTrack(c.values, 3);
        ASSERT_GE(track->getPolylineResolution(), 10u) << c.name;
        for (std::size_t i = 0; i < track->getPolyline().size(); ++i)
            expectProperFrame(track->getPolyline()[i], std::string(c.name) + ", frame " + std::to_string(i));
        for (const Lane* lane : track->getLanes()) {
            EXPECT_TRUE(std::isfinite(lane->getInvLength())) << c.name;
            EXPECT_GE(lane->getInvLength(), 0.0f) << c.name;
        }
    }
    // Nothing moves along a lane of no length, and the lane says so.
    CapturedStdout out;
    // For a track that is a single point, both lanes have length 0. Their inverse length is 0
    // rather than infinite, and each lane logs one warning, which makes 2.
    auto point = makeTrack(straight({5, 5, 5}, {5, 5, 5}), 2);
    EXPECT_EQ(point->getLength(), 0.0f);
    for (const Lane* lane : point->getLanes()) {
        EXPECT_EQ(lane->getLength(), 0.0f);
        EXPECT_EQ(lane->getInvLength(), 0.0f);
    }
    EXPECT_EQ(out.count("Warning: Lane::Lane: the lane has no length"), 2);
}

TEST(Track, ControlPointsAsAxesForDebugViews)
{
    Chunk first(nullptr, {0, -100, -100}, {1000, 100, 100});
    Chunk second(nullptr, {1000, -100, -100}, {2000, 100, 100});
    second.setLinkedChunk(&first);
    auto head = makeTrack(straight({0, 0, 0}, {10, 0, 0}), 1, &first);
    first.setLastTrack(head.get());
    // head ends at (10,0,0), so each control position should be the raw value shifted by +10 in x.
    // Directions must be unit length and orthogonal to up, with side = direction × up.
    auto track = makeTrack(winding(5), 1, &second);
    const std::vector<float>& values = track->getSplineValues();
    ASSERT_EQ(track->getControlPositions().size(), 5u);
    ASSERT_EQ(track->getControlDirections().size(), 5u);
    ASSERT_EQ(track->getControlUps().size(), 5u);
    ASSERT_EQ(track->getControlSides().size(), 5u);
    for (std::size_t j = 0; j < 5; ++j) {
        EXPECT_LT(glm::distance(track->getControlPositions()[j],
                                glm::vec3(values[6 * j] + 10, values[6 * j + 1], values[6 * j + 2])),
                  1e-4f);
        const glm::vec3 d = track->getControlDirections()[j];
        const glm::vec3 u = track->getControlUps()[j];
        const glm::vec3 s = track->getControlSides()[j];
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
        EXPECT_LT(glm::length(glm::cross(d, u) - s), 1e-4f);
        EXPECT_NEAR(glm::dot(d, u), 0.0f, 1e-4f);
    }
    // The first and last directions are those of the course at its ends.
    EXPECT_LT(glm::length(track->getControlDirections().front() + glm::vec3(track->getPolyline().front()[2])), 1e-3f);
    // The first and last control directions must match minus column 2 of the first and last
    // frames.
    EXPECT_LT(glm::length(track->getControlDirections().back() + glm::vec3(track->getPolyline().back()[2])), 1e-3f);
}
