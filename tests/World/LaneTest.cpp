/*
 * Checks lanes and the tracks that own them. It covers lane offsets and neighbour links, and lane
 * frames derived from the track frame. It also covers successor linking and colour hand-down along
 * chains, including cycles, as well as cleanup of links and notice to observers when a track is
 * destroyed. Further cases cover lane removal by colour, which recentres the lanes and moves
 * registered entities, entity unregistering, and reshaping a connector track to meet its
 * neighbours. Observers are registered globally through TrackObservers, so RecordingObserver only
 * records events while it is alive.
 */
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"
#include "World/TrackObserver.h"
#include "World/TrackObservers.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WorldTest;

namespace {

// The lane count is the length of the colour list, so each lane gets one colour.
std::unique_ptr<Track> makeColouredTrack(const std::vector<float>& values, const std::vector<unsigned int>& laneColours,
                                 bool connector = false)
{
    return std::make_unique<Track>(nullptr, values, static_cast<unsigned int>(laneColours.size()), laneColours,
                                   connector);
}

std::vector<float> offsetsOf(const Track& track)
{
    std::vector<float> offsets;
    for (const Lane* lane : track.getLanes())
        offsets.push_back(lane->getOffset());
    return offsets;
}

// Adds itself to the global observer list on construction and removes itself on destruction. Only
// events during its lifetime are recorded.
struct RecordingObserver : TrackObserver
{
    RecordingObserver() { TrackObservers::the()->add(this); }
    ~RecordingObserver() override { TrackObservers::the()->remove(this); }
    void trackReshaped(Track* t) override { reshaped.push_back(t); }
    void trackDestroyed(Track* t) override { destroyed.push_back(t); }
    std::vector<Track*> reshaped;
    std::vector<Track*> destroyed;
};

// A single type shared by every entity in this file; its fields do not matter to these tests.
EntityType plainType(1.0f, "", glm::mat4(1.0f), EntityType::MaterialType{}, glm::vec4(1.0f), 1);

} // namespace

TEST(Lane, OffsetsAndNeighbourLinks)
{
    struct Case {
        unsigned int lanes;
        std::vector<float> offsets;
    };
    // Lanes are spaced 2 apart and centred on the track, so lane i of n sits at 2i - (n - 1). For
    // example, 3 lanes give -2, 0, 2.
    const Case cases[] = {
        {1, {0}}, {2, {-1, 1}}, {3, {-2, 0, 2}}, {6, {-5, -3, -1, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        auto track = makeColouredTrack(straight({0, 0, 0}, {30, 0, 0}), colours(c.lanes));
        EXPECT_EQ(offsetsOf(*track), c.offsets);
        const auto& lanes = track->getLanes();
        EXPECT_EQ(lanes.front()->getLeft(), nullptr);
        EXPECT_EQ(lanes.back()->getRight(), nullptr);
        for (std::size_t i = 0; i + 1 < lanes.size(); ++i) {
            EXPECT_EQ(lanes[i]->getRight(), lanes[i + 1]);
            EXPECT_EQ(lanes[i + 1]->getLeft(), lanes[i]);
        }
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            EXPECT_EQ(lanes[i]->getTrack(), track.get());
            // Expecting i % 6 relies on colours(n) cycling through six colours.
            EXPECT_EQ(lanes[i]->getColor(), i % 6);
            EXPECT_EQ(track->getColor(static_cast<unsigned int>(i)), i % 6);
        }
    }
}

TEST(Lane, FrameIsTheTrackFrameMovedSideways)
{
    // Each lane frame keeps the track's three axis columns. Its position is moved by offset times
    // the frame's x axis (column 0); lane offset -5 sits 5 units along -x.
    auto track = makeColouredTrack(winding(), colours(6));
    for (const Lane* lane : track->getLanes()) {
        for (float t : {0.0f, 0.13f, 0.5f, 0.97f, 1.0f}) {
            const glm::mat4 centre = track->sampleAt(t);
            const glm::mat4 f = lane->sampleAt(t);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(f[c], centre[c]);
            EXPECT_LT(glm::length(f[3] - centre[3] - lane->getOffset() * centre[0]), 1e-4f);
            EXPECT_EQ(f[3][3], 1.0f);
        }
    }
    // The outer lane of a bend is longer than the inner one; straight lanes are as long as the track.
    const auto& lanes = track->getLanes();
    EXPECT_NE(lanes.front()->getLength(), lanes.back()->getLength());
    auto line = makeColouredTrack(straight({0, 0, 0}, {80, 0, 0}), colours(3));
    for (const Lane* lane : line->getLanes()) {
        EXPECT_NEAR(lane->getLength(), line->getLength(), 1e-3f);
        EXPECT_NEAR(lane->getInvLength(), 1.0f / line->getLength(), 1e-6f);
    }
}

TEST(Lane, LinkingPairsLanesAndHandsColoursDown)
{
    // Linking from lane 1 to lane 0 pairs a's lane k with b's lane k - 1. That leaves a's lane 0
    // with no successor and b's lane 5 with no predecessor. b is linked to c first so that the
    // colour override carries on through b into c.
    auto a = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), {0, 1, 2, 3, 4, 5});
    auto b = makeColouredTrack(straight({20, 0, 0}, {40, 0, 0}), {5, 5, 5, 5, 5, 5});
    auto c = makeColouredTrack(straight({40, 0, 0}, {60, 0, 0}), {4, 4, 4, 4, 4, 4});
    b->setSuccessor(c.get(), 0, 0);
    a->setSuccessorWithColorOverride(b.get(), 1, 0);

    const auto& la = a->getLanes();
    const auto& lb = b->getLanes();
    EXPECT_EQ(la[0]->getSuccessor(), nullptr);
    EXPECT_EQ(lb[5]->getPredecessor(), nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(la[static_cast<std::size_t>(i + 1)]->getSuccessor(), lb[static_cast<std::size_t>(i)]);
        EXPECT_EQ(lb[static_cast<std::size_t>(i)]->getPredecessor(), la[static_cast<std::size_t>(i + 1)]);
        // Lane i of the next track, and the lane behind it, take the colour of lane i + 1.
        EXPECT_EQ(b->getColor(static_cast<unsigned int>(i)), static_cast<unsigned int>(i + 1));
        EXPECT_EQ(c->getColor(static_cast<unsigned int>(i)), static_cast<unsigned int>(i + 1));
    }
    // b's lane 5 has no linked predecessor, so b keeps 5 and c keeps its own 4.
    EXPECT_EQ(b->getColor(5), 5u);
    EXPECT_EQ(c->getColor(5), 4u);

    // Two lanes reaching the same chain: the one further right is applied last and wins.
    auto d = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), {1, 2});
    auto e = makeColouredTrack(straight({20, 0, 0}, {40, 0, 0}), {0});
    d->setSuccessor(e.get(), 0, 0);
    d->setSuccessorWithColorOverride(e.get(), 1, 0);
    EXPECT_EQ(e->getColor(0), 2u);
}

TEST(Lane, BadIndicesAreRefusedWithAMessage)
{
    auto a = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), colours(3));
    auto b = makeColouredTrack(straight({20, 0, 0}, {40, 0, 0}), colours(3));
    {
        CapturedStdout out;
        // An index equal to the lane count or far beyond it returns 0 and prints the message each
        // time.
        EXPECT_EQ(a->getColor(3), 0u);
        EXPECT_EQ(a->getColor(4000000000u), 0u);
        EXPECT_EQ(out.count("Track::getColor: index out of range"), 2);
    }
    struct Case {
        Track* next;
        int from;
        int to;
    };
    // The cases are a null track, a negative index on either side, a from-index past the lane
    // count, and a to-index past b's lanes. Each of the two calls refuses and prints one warning,
    // and no lane is linked.
    for (const Case& c : {Case{nullptr, 0, 0}, Case{b.get(), -1, 0}, Case{b.get(), 0, -2}, Case{b.get(), 4, 0},
                          Case{b.get(), 0, 7}}) {
        CapturedStdout out;
        EXPECT_FALSE(a->setSuccessor(c.next, c.from, c.to));
        a->setSuccessorWithColorOverride(c.next, c.from, c.to);
        EXPECT_EQ(out.count("Warning: Track::setSuccessor:"), 2) << c.from << " " << c.to;
        for (const Lane* lane : a->getLanes())
            EXPECT_EQ(lane->getSuccessor(), nullptr);
    }
    // One past the last lane links nothing and is no error.
    EXPECT_TRUE(a->setSuccessor(b.get(), 3, 0));
}

TEST(Lane, CyclesInTheLinksEndEveryWalk)
{
    auto a = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), {1, 2});
    a->setSuccessorWithColorOverride(a.get(), 0, 0); // every lane continues itself
    EXPECT_EQ(a->getLanes()[0]->getSuccessor(), a->getLanes()[0]);
    // Lane 1 keeps colour 2, which shows the walk along the self-link stopped instead of looping.
    EXPECT_EQ(a->getColor(1), 2u);

    auto b = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), {3});
    auto c = makeColouredTrack(straight({20, 0, 0}, {40, 0, 0}), {4});
    // b's lane leads to c's and back. The override from c gives b colour 4, and pushing b's
    // colours forward then gives c 4 again; neither walk loops.
    b->setSuccessor(c.get(), 0, 0);
    c->setSuccessorWithColorOverride(b.get(), 0, 0); // b -> c -> b
    EXPECT_EQ(b->getColor(0), 4u);
    b->overrideSuccessorColors();
    EXPECT_EQ(c->getColor(0), 4u);

    // A chain that runs into a loop further on.
    auto d = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), {5});
    // Entering the loop from outside overrides both members with d's colour 5.
    d->setSuccessorWithColorOverride(b.get(), 0, 0);
    EXPECT_EQ(b->getColor(0), 5u);
    EXPECT_EQ(c->getColor(0), 5u);
}

TEST(Lane, DestroyedTracksLeaveNoLinksBehind)
{
    // Lanes are linked as a0 to b0, b0 to c0, b1 to itself, and a1 to c1. Destroying b must clear
    // a0's successor and c0's predecessor, and the observer must hear of b exactly once.
    auto a = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), colours(2));
    auto c = makeColouredTrack(straight({40, 0, 0}, {60, 0, 0}), colours(2));
    RecordingObserver observer;
    {
        auto b = makeColouredTrack(straight({20, 0, 0}, {40, 0, 0}), colours(2));
        a->setSuccessor(b.get(), 0, 0);
        b->setSuccessor(c.get(), 0, 0);
        b->setSuccessor(b.get(), 1, 1);
        a->setSuccessor(c.get(), 1, 1); // re-linked: b's lane 1 keeps a stale predecessor
        Track* gone = b.get();
        b.reset();
        EXPECT_EQ(observer.destroyed, std::vector<Track*>{gone});
    }
    EXPECT_EQ(a->getLanes()[0]->getSuccessor(), nullptr);
    EXPECT_EQ(a->getLanes()[1]->getSuccessor(), c->getLanes()[1]);
    EXPECT_EQ(c->getLanes()[0]->getPredecessor(), nullptr);
    EXPECT_EQ(c->getLanes()[1]->getPredecessor(), a->getLanes()[1]);
    a.reset(); // must not touch the lanes of b
    // Destroying a clears the predecessor it left on c's lane 1.
    EXPECT_EQ(c->getLanes()[1]->getPredecessor(), nullptr);
}

TEST(Lane, RemovingAColourRecentresTheRestAndMovesTheirEntities)
{
    struct Case {
        unsigned int colour;
        bool removed;
        std::vector<float> offsets;
    };
    // Removing colour 3 drops the fourth lane and recentres the remaining five from -4 to 4.
    // Colour 9 matches no lane. In every case the call returns false because lanes remain.
    const Case cases[] = {
        {3, true, {-4, -2, 0, 2, 4}},
        {0, false, {-5, -3, -1, 1, 3, 5}}, // the leftmost lane is never removed
        {9, false, {-5, -3, -1, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        auto track = makeColouredTrack(straight({0, 0, 0}, {50, 0, 0}), {0, 1, 2, 3, 4, 5});
        std::vector<std::unique_ptr<Entity>> entities;
        for (Lane* lane : track->getLanes()) {
            entities.push_back(std::make_unique<Entity>(&plainType, glm::mat4(1.0f)));
            // Every lane carries one entity placed at sample 20. It must end at that sample
            // shifted sideways by the lane's current offset.
            lane->registerEntity(entities.back().get(), 20);
        }
        Lane* fourth = track->getLanes()[3];
        EXPECT_FALSE(track->removeLanesWithColor(c.colour));
        EXPECT_EQ(offsetsOf(*track), c.offsets);
        EXPECT_EQ(track->getLaneCount(), c.offsets.size());
        EXPECT_EQ(std::find(track->getLanes().begin(), track->getLanes().end(), fourth) == track->getLanes().end(),
                  c.removed);
        for (const Lane* lane : track->getLanes()) {
            // Only column 3 changes: the sample's position plus offset times its x axis.
            const glm::mat4 expected = track->getSample(20) + glm::mat4(glm::vec4(0), glm::vec4(0), glm::vec4(0),
                                                                        lane->getOffset() * track->getSample(20)[0]);
            EXPECT_EQ(lane->getEntities().front().first->getPositionMatrix(), expected);
        }
        if (c.removed) {
            // After removal, the lanes either side of the gap become neighbours.
            EXPECT_EQ(track->getLanes()[2]->getRight(), track->getLanes()[3]);
            EXPECT_EQ(track->getLanes()[3]->getLeft(), track->getLanes()[2]);
        }
    }
    // A single lane stays; a track without lanes reports that none is left.
    auto one = makeColouredTrack(straight({0, 0, 0}, {50, 0, 0}), {2});
    EXPECT_FALSE(one->removeLanesWithColor(2));
    CapturedStdout out;
    // A track built from no points; the captured stdout keeps whatever it prints out of the test
    // output.
    Track empty(nullptr, {}, 2, colours(2), false);
    EXPECT_TRUE(empty.removeLanesWithColor(0));
}

TEST(Lane, EntitiesPlacedOutsideTheTrackAreNotMoved)
{
    auto track = makeColouredTrack(straight({0, 0, 0}, {50, 0, 0}), {0, 1});
    Entity inside(&plainType, glm::mat4(1.0f));
    Entity outside(&plainType, glm::mat4(2.0f));
    track->getLanes()[1]->registerEntity(&outside, 5000);
    track->getLanes()[1]->registerEntity(&inside, 3);
    CapturedStdout out;
    // Colour 7 matches no lane, yet entities are still repositioned. The one at sample 3 moves,
    // while the one at sample 5000 lies past the track, is left at its matrix and is warned about
    // once.
    track->removeLanesWithColor(7);
    EXPECT_EQ(outside.getPositionMatrix(), glm::mat4(2.0f));
    EXPECT_NE(inside.getPositionMatrix(), glm::mat4(1.0f));
    EXPECT_EQ(out.count("Warning: Track: entity placed at sample 5000 lies outside the track"), 1);
}

TEST(Lane, UnregisteringAnEntityKeepsTheOthersInOrder)
{
    auto track = makeColouredTrack(straight({0, 0, 0}, {50, 0, 0}), {0, 1});
    Entity a(&plainType, glm::mat4(1.0f)), b(&plainType, glm::mat4(1.0f)), c(&plainType, glm::mat4(1.0f));
    Lane* l0 = track->getLanes()[0];
    Lane* l1 = track->getLanes()[1];
    // a is registered twice on lane 0 and once on lane 1, and lane 1 also gets a null entity.
    // Unregistering a clears it from both lanes, and lane 1 ends with no placements at all.
    l0->registerEntity(&a, 1);
    l0->registerEntity(&b, 2);
    l0->registerEntity(&a, 3);
    l0->registerEntity(&c, 4);
    l1->registerEntity(&a, 5);
    l1->registerEntity(nullptr, 6);
    track->unregisterEntity(&a);
    EXPECT_EQ(l0->getEntities(), (std::vector<Lane::Placement>{{&b, 2}, {&c, 4}}));
    EXPECT_TRUE(l1->getEntities().empty());
}

TEST(Lane, ConnectorIsReshapedToMeetTheLanesAroundIt)
{
    // Predecessor ends at x = 20, successor starts at x = 100, 30 units higher;
    // the connector was laid out somewhere else.
    auto before = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), colours(3));
    auto after = makeColouredTrack(straight({100, 30, 0}, {150, 30, 0}), colours(3));
    // A six-point connector, placed away from both neighbours, sits between them with a rider on
    // lane 2 at sample 2. updateAsConnector returns the lane count (3). It reshapes the connector
    // so each lane's ends meet the matching neighbour lanes, with a resolution above 80, and
    // notifies observers once.
    auto connector = makeColouredTrack(straight({-50, 5, 5}, {0, 5, 5}, 6), colours(3), true);
    before->setSuccessor(connector.get(), 0, 0);
    connector->setSuccessor(after.get(), 0, 0);
    Entity rider(&plainType, glm::mat4(1.0f));
    connector->getLanes()[2]->registerEntity(&rider, 2);

    RecordingObserver observer;
    EXPECT_EQ(connector->updateAsConnector(), 3u);
    EXPECT_EQ(observer.reshaped, std::vector<Track*>{connector.get()});
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 start(connector->getLanes()[i]->sampleAt(0.0f)[3]);
        const glm::vec3 end(connector->getLanes()[i]->sampleAt(1.0f)[3]);
        EXPECT_LT(glm::distance(start, glm::vec3(before->getLanes()[i]->sampleAt(1.0f)[3])), 1e-3f) << i;
        EXPECT_LT(glm::distance(end, glm::vec3(after->getLanes()[i]->sampleAt(0.0f)[3])), 1e-3f) << i;
    }
    EXPECT_GT(connector->getPolylineResolution(), 80u);
    glm::mat4 expected = connector->getSample(2);
    // Lane 2 of three has offset 2, so the rider follows the new sample 2 moved two units along
    // its x axis.
    expected[3] += 2.0f * expected[0];
    EXPECT_EQ(rider.getPositionMatrix(), expected);
}

TEST(Lane, ConnectorWithoutNeighboursIsLeftAlone)
{
    struct Case {
        const char* name;
        int points;
        bool predecessor;
        bool successor;
    };
    // A missing predecessor, a missing successor, or only five points each leave the polyline
    // untouched. Each still returns the lane count and prints one warning. The empty track below
    // also returns 2.
    for (const Case& c : {Case{"no predecessor", 6, false, true}, Case{"no successor", 6, true, false},
                          Case{"five points", 5, true, true}}) {
        auto before = makeColouredTrack(straight({0, 0, 0}, {20, 0, 0}), colours(2));
        auto after = makeColouredTrack(straight({100, 30, 0}, {150, 30, 0}), colours(2));
        auto connector = makeColouredTrack(straight({-50, 5, 5}, {0, 5, 5}, c.points), colours(2), true);
        if (c.predecessor)
            before->setSuccessor(connector.get(), 0, 0);
        if (c.successor)
            connector->setSuccessor(after.get(), 0, 0);
        const std::vector<glm::mat4> frames = connector->getPolyline();
        CapturedStdout out;
        EXPECT_EQ(connector->updateAsConnector(), 2u) << c.name;
        EXPECT_EQ(out.count("Warning: Track::updateAsConnector:"), 1) << c.name;
        EXPECT_EQ(connector->getPolyline(), frames) << c.name;
    }
    CapturedStdout out;
    Track empty(nullptr, {}, 2, colours(2), true);
    EXPECT_EQ(empty.updateAsConnector(), 2u);
}
