/*
 * Checks lightning bolts built between two points or between anchors on two tracks. Updates are
 * compared against the global rand() sequence to count draws: three per update plus eight for each
 * midpoint added. The checks cover subdivision shape, reproducibility from a seed, and lifetime.
 * Track-anchored ends ride along their tracks and kill the bolt when one runs off. A bolt is dead
 * from the start when a track is missing or empty, and becomes dead when a track it uses is
 * destroyed.
 */
#include "World/Lightning.h"
#include "World/Track.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace WorldTest;

namespace {

glm::vec3 at(const LightningNode& n)
{
    return glm::vec3(n.x, n.y, n.z);
}

// The next value of rand() after the given seed and number of draws.
int drawAfter(unsigned int seed, int draws)
{
    // Reseeds the global generator and skips a number of draws. Comparing this with rand() after
    // an update shows how many draws the update made.
    std::srand(seed);
    for (int i = 0; i < draws; ++i)
        std::rand();
    return std::rand();
}

// The endpoints must be exact and there may be at most 2049 nodes, each with w of 1 and finite
// coordinates. No segment may exceed the bolt's minimum segment length. Every node stays within
// 0.9 of the length from the midpoint.
void expectWellFormed(const Lightning& bolt, const glm::vec3& start, const glm::vec3& end)
{
    const auto& nodes = bolt.getNodes();
    ASSERT_GE(nodes.size(), 2u);
    EXPECT_EQ(at(nodes.front()), start);
    EXPECT_EQ(at(nodes.back()), end);
    EXPECT_LE(nodes.size(), 2u + 2047u);
    for (const LightningNode& n : nodes) {
        EXPECT_EQ(n.w, 1.0f);
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
    // Every segment ended below the minimum length (the depth limit is not reached
    // by bolts of this size), and the bolt stays near the straight line.
    const float length = glm::distance(start, end);
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LE(glm::distance(at(nodes[i]), at(nodes[i - 1])), bolt.getMinSegmentLength() + 1e-5f);
    for (const LightningNode& n : nodes)
        EXPECT_LT(glm::distance(at(n), 0.5f * (start + end)), 0.5f * length + 0.4f * length);
}

} // namespace

TEST(Lightning, ShortBoltsAreTwoNodesAfterThreeDraws)
{
    // Gaps of up to 0.5 get no midpoint: the node list is empty until the first update, then holds
    // just the two ends after three draws.
    for (float gap : {0.0f, 0.3f, 0.5f}) {
        Lightning bolt({1, 2, 3}, {1 + gap, 2, 3}, 2.0f);
        EXPECT_TRUE(bolt.getNodes().empty());
        std::srand(77);
        bolt.update(0.1f);
        const int next = std::rand();
        EXPECT_EQ(next, drawAfter(77, 3)) << gap;
        ASSERT_EQ(bolt.getNodes().size(), 2u);
        EXPECT_EQ(at(bolt.getNodes()[0]), glm::vec3(1, 2, 3));
        EXPECT_EQ(at(bolt.getNodes()[1]), glm::vec3(1 + gap, 2, 3));
    }
}

TEST(Lightning, SubdivisionUsesEightDrawsPerMidpoint)
{
    // Even a 0.9 gap is subdivided here, and the draw count pins the cost at 3 + 8 per midpoint.
    for (const glm::vec3& to : {glm::vec3(0.9f, 0, 0), glm::vec3(10, 0, 0), glm::vec3(3, 40, -7)}) {
        Lightning bolt({0, 0, 0}, to, 0.0f);
        std::srand(5);
        bolt.update(0.016f);
        const int next = std::rand();
        const int midpoints = static_cast<int>(bolt.getNodes().size()) - 2;
        EXPECT_GT(midpoints, 0);
        EXPECT_EQ(next, drawAfter(5, 3 + 8 * midpoints));
        expectWellFormed(bolt, {0, 0, 0}, to);
    }
    // The same seed gives the same bolt.
    Lightning a({0, 0, 0}, {10, 5, 0}, 0.0f), b({0, 0, 0}, {10, 5, 0}, 0.0f);
    std::srand(9);
    a.update(0.1f);
    std::srand(9);
    b.update(0.1f);
    ASSERT_EQ(a.getNodes().size(), b.getNodes().size());
    for (std::size_t i = 0; i < a.getNodes().size(); ++i)
        EXPECT_EQ(at(a.getNodes()[i]), at(b.getNodes()[i]));
}

TEST(Lightning, BoltsBetweenPointsLiveTheirLifetime)
{
    // The third argument acts as a lifetime: 1 s outlives one 0.6 s update but not two. The update
    // that ends the bolt keeps the old nodes. A lifetime of 0 never expires, even after 500 s.
    Lightning bolt({0, 0, 0}, {5, 0, 0}, 1.0f);
    bolt.update(0.6f);
    EXPECT_FALSE(bolt.isDead());
    const std::size_t built = bolt.getNodes().size();
    const glm::vec3 second = at(bolt.getNodes()[1]);
    bolt.update(0.6f);
    EXPECT_TRUE(bolt.isDead());
    ASSERT_EQ(bolt.getNodes().size(), built); // not rebuilt in the update that ended it
    EXPECT_EQ(at(bolt.getNodes()[1]), second);

    Lightning forever({0, 0, 0}, {5, 0, 0}, 0.0f);
    for (int i = 0; i < 1000; ++i)
        forever.update(0.5f);
    EXPECT_FALSE(forever.isDead());
}

TEST(Lightning, BoltsBetweenTracksRideAlongThem)
{
    Track a(nullptr, straight({0, 0, 0}, {110, 0, 0}, 4), 1, {0}, false);
    Track b(nullptr, straight({0, 20, 0}, {110, 20, 0}, 4), 1, {0}, false);
    ASSERT_NEAR(a.getLength(), 110.0f, 1e-2f);
    // Each anchor gives an offset in its track's frame (x, y, z) and a start parameter (w). Track
    // bolts report a lifetime of -1 and take the minimum segment length 0.2 from the first
    // anchor's w.
    Lightning bolt(&a, {1, 2, 0, 0.2f}, &b, {0, -2, 0, 0.5f});
    EXPECT_EQ(bolt.getLifetime(), -1.0f);
    EXPECT_EQ(bolt.getMinSegmentLength(), 0.2f);

    bolt.update(0.1f); // s = 110 * 0.1 / length = about 0.1
    ASSERT_FALSE(bolt.isDead());
    const float s = 110.0f * bolt.getAge() / a.getLength();
    const glm::mat4 fa = a.sampleAt(s + 0.2f);
    const glm::mat4 fb = b.sampleAt(s + 0.5f);
    expectWellFormed(bolt, glm::vec3(fa * glm::vec4(1, 2, 0, 1)), glm::vec3(fb * glm::vec4(0, -2, 0, 1)));
    // The front anchor started at 0.2 and advanced about 0.1, so it sits near x = 0.3 * 110.
    EXPECT_NEAR(bolt.getNodes().front().x, 0.3f * 110.0f, 0.5f);

    // The end that started at 0.5 runs off its track after about 0.5 s.
    bolt.update(0.35f);
    EXPECT_FALSE(bolt.isDead());
    const std::size_t kept = bolt.getNodes().size();
    bolt.update(0.1f);
    EXPECT_TRUE(bolt.isDead());
    EXPECT_EQ(bolt.getNodes().size(), kept);
}

TEST(Lightning, AnchorNearTheEndDiesAfterATenthOfASecond)
{
    Track a(nullptr, straight({0, 0, 0}, {110, 0, 0}), 1, {0}, false);
    // An anchor starting at 0.9 passes the end between 0.09 s and 0.11 s of age, and its nodes are
    // kept.
    Lightning bolt(&a, {0, 0, 0, 0.9f}, &a, {3, 0, 0, 0.0f});
    bolt.update(0.09f);
    EXPECT_FALSE(bolt.isDead());
    bolt.update(0.02f);
    EXPECT_TRUE(bolt.isDead());
    EXPECT_FALSE(bolt.getNodes().empty());
}

TEST(Lightning, MissingOrEmptyTracksGiveADeadBolt)
{
    Track a(nullptr, straight({0, 0, 0}, {50, 0, 0}), 1, {0}, false);
    CapturedStdout out;
    Track empty(nullptr, {}, 1, {0}, false);
    struct Case {
        Track* a;
        Track* b;
    };
    // A null track on either side, or an empty track, gives a bolt that is dead at once. update
    // and recompute leave it with no nodes, and each construction warns once.
    for (const Case& c : {Case{nullptr, &a}, Case{&a, nullptr}, Case{nullptr, nullptr}, Case{&empty, &a}}) {
        Lightning bolt(c.a, {0, 0, 0, 0}, c.b, {0, 0, 0, 0});
        EXPECT_TRUE(bolt.isDead());
        bolt.update(0.1f);
        bolt.recompute();
        EXPECT_TRUE(bolt.isDead());
        EXPECT_TRUE(bolt.getNodes().empty());
    }
    EXPECT_EQ(out.count("Warning: Lightning::Lightning:"), 4);
}

TEST(Lightning, ABoltLetsGoOfATrackThatIsDestroyed)
{
    auto a = std::make_unique<Track>(nullptr, straight({0, 0, 0}, {300, 0, 0}), 1, std::vector<unsigned int>{0},
                                     false);
    auto b = std::make_unique<Track>(nullptr, straight({0, 9, 0}, {300, 9, 0}), 1, std::vector<unsigned int>{0},
                                     false);
    Lightning first(a.get(), {0, 0, 0, 0}, b.get(), {0, 0, 0, 0});
    Lightning second(b.get(), {0, 0, 0, 0}, b.get(), {0, 0, 0, 0.1f});
    first.update(0.1f);
    second.update(0.1f);
    ASSERT_FALSE(first.isDead());
    // Destroying a kills only the bolt that uses it and clears its track pointer. The bolt that
    // uses only b lives on until b is destroyed too.
    a.reset();
    EXPECT_TRUE(first.isDead());
    EXPECT_EQ(first.getTrackA(), nullptr);
    EXPECT_FALSE(second.isDead());
    first.update(0.1f); // touches nothing
    b.reset();
    EXPECT_TRUE(second.isDead());
    second.update(0.1f);
}
