#include "SceneTestSupport.h"

#include "Kit/Utils/Log.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace {

bool finite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

struct JoinReport
{
    int lanes = 0;
    int links = 0;
    float worstGap = 0.0f;
    float worstTurn = 0.0f; // 1 - cos of the angle between the side vectors at a join
    std::set<int> types;
};

// Checks one chunk whose follower has been built: every frame is a number, every lane
// goes on and meets its successor where it ends.
void checkChunk(const Chunk& chunk, JoinReport& report, const std::string& where)
{
    for (std::size_t t = 0; t < chunk.getTracks().size(); ++t) {
        const Track& track = *chunk.getTracks()[t];
        report.types.insert(track.getType());
        ASSERT_GE(track.getPolyline().size(), 10u) << where << " track " << t;
        for (const glm::mat4& frame : track.getPolyline())
            ASSERT_TRUE(finite(frame)) << where << " track " << t;
        for (std::size_t l = 0; l < track.getLanes().size(); ++l) {
            const Lane& lane = *track.getLanes()[l];
            ++report.lanes;
            ASSERT_NE(lane.getSuccessor(), nullptr) << where << " track " << t << " lane " << l << " ends";
            const glm::mat4 end = lane.sampleAt(1.0f);
            const glm::mat4 start = lane.getSuccessor()->sampleAt(0.0f);
            const float gap = glm::length(glm::vec3(end[3]) - glm::vec3(start[3]));
            const float turn = 1.0f - glm::dot(glm::vec3(end[0]), glm::vec3(start[0]));
            ++report.links;
            report.worstGap = std::max(report.worstGap, gap);
            report.worstTurn = std::max(report.worstTurn, turn);
            EXPECT_LT(gap, 0.05f) << where << " track " << t << " lane " << l;
            EXPECT_LT(turn, 1e-3f) << where << " track " << t << " lane " << l;
        }
    }
}

class CourseJoin : public ::testing::Test
{
protected:
    void SetUp() override { Kit::Utils::debug().mute(); }
    void TearDown() override { Kit::Utils::debug().unmute(); }
};

class RunCourse : public CourseJoin, public ::testing::WithParamInterface<std::int64_t>
{
};

class LaneCountCourse : public CourseJoin, public ::testing::WithParamInterface<std::uint32_t>
{
};

} // namespace

// A course of 200 chunks as a run of the game makes them (levels rise, wormhole
// chunks come between), for several scene seeds: no gap at any join.
TEST_P(RunCourse, TwoHundredChunksJoinWithoutGaps)
{
    const std::int64_t seed = GetParam();
    TrackCourse course(seed);
    JoinReport report;
    // The start track goes on into the first generated chunk.
    course.appendRunChunk();
    checkChunk(course.getStartChunk(), report, "start chunk");
    for (int i = 1; i < 200; ++i) {
        course.appendRunChunk();
        std::ostringstream where;
        where << "seed " << seed << " chunk " << i;
        checkChunk(*course.getNewestChunk().getLinkedChunk(), report, where.str());
        if (HasFatalFailure())
            return;
        course.dropOldest();
    }
    EXPECT_EQ(report.types, (std::set<int>{-1, 0, 1, 2, 3, 4, 5})) << "seed " << seed;
    std::cout << "seed " << seed << ": " << report.links << " joins, worst gap " << report.worstGap
              << ", worst side turn " << report.worstTurn << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunCourse, ::testing::Values(0, 1234, 20000, 32767));

// Every shape at every level joins, whatever the lane count.
TEST_P(LaneCountCourse, EveryLevelJoins)
{
    const std::uint32_t lanes = GetParam();
    for (std::uint32_t level : {0u, 1u, 2u, 3u, 7u}) {
        TrackCourse course(level * 31 + lanes, lanes);
        JoinReport report;
        GeneratorConfiguration configuration;
        configuration.mLevel = level;
        configuration.mDifficulty = 120;
        for (int i = 0; i < 8; ++i) {
            configuration.mWormholeChunk = i % 4 == 3;
            course.appendChunk(configuration);
            std::ostringstream where;
            where << "lanes " << lanes << " level " << level << " chunk " << i;
            checkChunk(*course.getNewestChunk().getLinkedChunk(), report, where.str());
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneCountCourse, ::testing::Values(1u, 4u, 5u, 6u, 7u));
