/*
 * Checks how generator tracks become world tracks in a chunk and how they are joined. Each test
 * lays control points along +x, calls generate, connect or connectOverBorders, and then inspects
 * the chunk's track list. It checks connector flags, levels, types, lane successor and predecessor
 * links, spline values and that every frame is finite. Tracks are appended to the chunk in order:
 * connect adds both ends before the connector, so indices such as [2] and [5] and back() pick out
 * the connector just made.
 */
#include "SceneTestSupport.h"

#include "Kit/Utils/Log.h"
#include "Scene/GeneratorTrack.h"
#include "Scene/TrackTypes.h"
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <gtest/gtest.h>

#include <cmath>

using SceneTest::near;

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Each test gets its own chunk and mutes debug output while it runs, so track indices count from
// zero in every test.
class TrackJoin : public ::testing::Test
{
protected:
    void SetUp() override { Kit::Utils::debug().mute(); }
    void TearDown() override { Kit::Utils::debug().unmute(); }

    // A straight generator track along +x from x0 to x1 at height y, three points.
    static std::unique_ptr<GeneratorTrack> straight(unsigned int lanes, float x0, float x1, float y = 0.0f,
                                                    int type = TrackTypes::Straight)
    {
        // Points land at x0, the midpoint and x1, so straight(6, 0, 100) gives x = 0, 50, 100, all
        // with the same up vector.
        auto track = GeneratorTrack::create(lanes, type);
        for (int i = 0; i < 3; ++i)
            track->mControlPoints.push_back({{x0 + (x1 - x0) * 0.5f * i, y, 0}, kUp});
        return track;
    }

    static glm::vec3 position(const glm::mat4& frame) { return glm::vec3(frame[3]); }

    static bool finiteFrames(const Track& track)
    {
        for (const auto& frame : track.getPolyline())
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    if (!std::isfinite(frame[c][r]))
                        return false;
        // An empty polyline counts as a failure, so a track that generated no frames cannot pass
        // just because there was nothing to check.
        return !track.getPolyline().empty();
    }

    Chunk mChunk{nullptr, glm::vec3(0.0f), glm::vec3(1000.0f)};
};

} // namespace

TEST_F(TrackJoin, GenerateMakesTheTrackOnce)
{
    auto track = straight(6, 0, 100);
    track->mHelixSize = -12.5f;
    Track* made = track->generate(mChunk, 4, false);
    ASSERT_NE(made, nullptr);
    // A second generate with another level (9) and flag returns the first result, and the level
    // stays 4, so the track is built only once.
    EXPECT_EQ(track->generate(mChunk, 9, true), made);
    EXPECT_EQ(mChunk.getTracks().size(), 1u);
    EXPECT_EQ(made->getLevel(), 4);
    EXPECT_EQ(made->getType(), TrackTypes::Straight);
    EXPECT_FLOAT_EQ(made->getHelixSize(), -12.5f);
    EXPECT_FALSE(made->isConnector());
    // Each lane's colour equals its index, 0 to 5 for six lanes.
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_EQ(made->getColor(i), i);
}

TEST_F(TrackJoin, EqualTracksJoinLaneByLane)
{
    auto a = straight(6, 0, 100);
    auto b = straight(6, 200, 300, 30);
    a->connect(mChunk, b.get(), 0, 0, 2);
    // connect generates a and b first, so the connector is the third track at index 2.
    ASSERT_EQ(mChunk.getTracks().size(), 3u);
    const Track& connector = *mChunk.getTracks()[2];
    EXPECT_TRUE(connector.isConnector());
    EXPECT_EQ(connector.getLaneCount(), 6u);
    EXPECT_EQ(connector.getLevel(), 2);
    // Six lanes give 36 spline values.
    EXPECT_EQ(connector.getSplineValues().size(), 36u);
    for (std::size_t l = 0; l < 6; ++l) {
        const Lane* lane = a->mTrack->getLanes()[l];
        ASSERT_EQ(lane->getSuccessor(), connector.getLanes()[l]);
        EXPECT_EQ(connector.getLanes()[l]->getSuccessor(), b->mTrack->getLanes()[l]);
        // The tolerance of 1e-3 lets each lane end meet the next piece's start up to rounding.
        EXPECT_LT(glm::length(position(lane->sampleAt(1)) - position(lane->getSuccessor()->sampleAt(0))), 1e-3f);
        EXPECT_LT(glm::length(position(connector.getLanes()[l]->sampleAt(1)) -
                              position(b->mTrack->getLanes()[l]->sampleAt(0))),
                  1e-3f);
    }
}

TEST_F(TrackJoin, LaneShiftsLineUpTheChosenLanes)
{
    // Six lanes into one: lane 4 goes on; the connector starts 3 units to its side.
    auto wide = straight(6, 0, 100);
    auto narrow = straight(1, 200, 300);
    wide->connect(mChunk, narrow.get(), 4, 0, 0);
    const Track& into = *mChunk.getTracks()[2];
    // The connector takes the lane count of the track it enters, 1 here.
    EXPECT_EQ(into.getLaneCount(), 1u);
    EXPECT_TRUE(near(glm::vec3(into.getSplineValues()[0], into.getSplineValues()[1], into.getSplineValues()[2]),
                     {100, 0, 3}));
    for (std::size_t l = 0; l < 6; ++l)
        EXPECT_EQ(wide->mTrack->getLanes()[l]->getSuccessor() != nullptr, l == 4) << l;
    EXPECT_LT(glm::length(position(wide->mTrack->getLanes()[4]->sampleAt(1)) - position(into.getLanes()[0]->sampleAt(0))),
              1e-3f);

    // One lane into six: it arrives at lane 2, one unit against the side of the start.
    auto single = straight(1, 400, 500);
    auto six = straight(6, 600, 700);
    single->connect(mChunk, six.get(), 0, 2, 0);
    // Tracks 3 and 4 are single and six, so index 5 is the second connector.
    const Track& out = *mChunk.getTracks()[5];
    const auto& values = out.getSplineValues();
    // The end position is the six-from-last group of values, the same place where 36 values put it
    // at index 30.
    EXPECT_TRUE(near(glm::vec3(values[values.size() - 6], values[values.size() - 5], values[values.size() - 4]),
                     {600, 0, -1}));
    for (std::size_t l = 0; l < 6; ++l)
        EXPECT_EQ(six->mTrack->getLanes()[l]->getPredecessor() != nullptr, l == 2) << l;
    EXPECT_LT(glm::length(position(out.getLanes()[0]->sampleAt(1)) - position(six->mTrack->getLanes()[2]->sampleAt(0))),
              1e-3f);
}

TEST_F(TrackJoin, ConnectorsTakeTheTypeOfTheTrackTheyLeaveUnlessItIsAWormhole)
{
    const struct {
        int from, to, expected;
    } cases[] = {
        {TrackTypes::Loop, TrackTypes::Helix, TrackTypes::Loop},
        {TrackTypes::Wormhole, TrackTypes::Spiral, TrackTypes::Spiral},
        {TrackTypes::Wormhole, TrackTypes::Wormhole, TrackTypes::Wormhole},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        auto a = straight(6, x, x + 100, 0, c.from);
        auto b = straight(6, x + 200, x + 300, 0, c.to);
        a->connect(mChunk, b.get(), 0, 0, 0);
        EXPECT_EQ(mChunk.getTracks().back()->getType(), c.expected);
        // Each case moves 400 units further along x, so the tracks of different cases never meet.
        x += 400.0f;
    }
}

TEST_F(TrackJoin, DegenerateShapesAreStraightenedOrSkipped)
{
    // Coincident control points are dropped; a track whose points all coincide is
    // straightened; neither leaves a frame that is not a number.
    auto doubled = GeneratorTrack::create(6, TrackTypes::Straight);
    doubled->mControlPoints = {{{0, 0, 0}, kUp}, {{0, 0, 0}, kUp}, {{50, 0, 0}, kUp}, {{50, 0, 0}, kUp}, {{100, 0, 0}, kUp}};
    EXPECT_TRUE(finiteFrames(*doubled->generate(mChunk, 0, false)));
    // Five points with two duplicate pairs leave three, at x = 0, 50 and 100.
    EXPECT_EQ(doubled->mControlPoints.size(), 3u);

    auto point = GeneratorTrack::create(6, TrackTypes::Straight);
    point->mControlPoints = {{{300, 0, 0}, kUp}, {{300, 0, 0}, kUp}};
    EXPECT_TRUE(finiteFrames(*point->generate(mChunk, 0, false)));

    // Two tracks that already touch are linked without a connector of no length.
    auto before = straight(6, 400, 500);
    auto after = straight(6, 500, 600);
    const std::size_t count = mChunk.getTracks().size();
    before->connect(mChunk, after.get(), 0, 0, 0);
    // Only the two tracks are added; a connector would have made it three.
    EXPECT_EQ(mChunk.getTracks().size(), count + 2);
    EXPECT_EQ(before->mTrack->getLanes()[3]->getSuccessor(), after->mTrack->getLanes()[3]);

    // Over a border: the new chunk's course starting right at the origin.
    auto previous = straight(6, -100, 0);
    previous->generate(mChunk, 0, false);
    auto entry = straight(6, 0, 100);
    entry->generate(mChunk, 0, false);
    previous->connectOverBorders(mChunk, entry.get());
    EXPECT_EQ(previous->mTrack->getLanes()[0]->getSuccessor(), entry->mTrack->getLanes()[0]);

    for (const Track* track : mChunk.getTracks())
        EXPECT_TRUE(finiteFrames(*track));
}

TEST_F(TrackJoin, BorderConnectorStartsAtTheOrigin)
{
    // The previous track ends at (250, 40, 0) in its own chunk's coordinates, which is
    // the origin of this chunk's.
    auto previous = straight(6, 50, 250, 40, TrackTypes::Helix);
    previous->mControlPoints.back().up = glm::normalize(glm::vec3(0, 1, 1));
    previous->generate(mChunk, 7, false);
    auto entry = straight(6, 100, 200, 10);
    entry->generate(mChunk, 1, false);
    previous->connectOverBorders(mChunk, entry.get());
    const Track& border = *mChunk.getTracks().back();
    EXPECT_TRUE(border.isConnector());
    EXPECT_EQ(border.getLevel(), 7);
    EXPECT_EQ(border.getType(), TrackTypes::Helix);
    const auto& values = border.getSplineValues();
    // Index 0 holds the start position, 3 the up vector, 6 the tangent and 30 the end position.
    ASSERT_EQ(values.size(), 36u);
    EXPECT_TRUE(near(glm::vec3(values[0], values[1], values[2]), {0, 0, 0}));
    EXPECT_TRUE(near(glm::vec3(values[3], values[4], values[5]), glm::normalize(glm::vec3(0, 1, 1))));
    EXPECT_TRUE(near(glm::vec3(values[30], values[31], values[32]), {100, 10, 0}));
    // The end tangent: a sixth of the distance to the entry, along the previous track.
    EXPECT_TRUE(near(glm::vec3(values[6], values[7], values[8]), {std::sqrt(100.0f * 100 + 10 * 10) / 6.0f, 0, 0}));
}
