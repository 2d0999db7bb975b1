/*
 * Builds and ages lightning bolts. update adds time, then ends the bolt by its lifetime or when
 * its track runs out, and otherwise calls recompute. recompute finds both ends, picks a random
 * bend normal, and has addNode subdivide the span, so mNodes holds start, midpoints in order, then
 * end. Track bolts register as observers, and die unregisters them and drops both track pointers.
 */
#include "World/Lightning.h"

#include "Kit/Utils/Log.h"
#include "World/FrameMath.h"
#include "World/Track.h"
#include "World/TrackObservers.h"

#include <cstdlib>

namespace {

// One draw of rand() mapped to [-1, 1).
float signedDraw()
{
    return 2.0f * (static_cast<float>(std::rand()) / 2147483648.0f - 0.5f);
}

// One draw of rand() mapped to [0, 1].
float unitDraw()
{
    return static_cast<float>(std::rand()) / 2147483647.0f;
}

glm::vec3 position(const LightningNode& n)
{
    return glm::vec3(n.x, n.y, n.z);
}

LightningNode node(const glm::vec3& p)
{
    return LightningNode{p.x, p.y, p.z, 1.0f};
}

} // namespace

Lightning::Lightning(const glm::vec3& from, const glm::vec3& to, float lifetime)
    : mLifetime(lifetime), mStart(from), mEnd(to), mMinSegmentLength(0.5f)
{
}

Lightning::Lightning(Track* trackA, const glm::vec4& anchorA, Track* trackB, const glm::vec4& anchorB)
    : mLifetime(-1.0f), mTrackA(trackA), mTrackB(trackB), mAnchorA(anchorA), mAnchorB(anchorB),
      mMinSegmentLength(0.2f)
{
    // A bolt without both tracks is dead from the start and never registered.
    if (!mTrackA || !mTrackB) {
        Kit::Utils::warning() << "Lightning::Lightning: a bolt between tracks needs two tracks" << std::endl;
        die();
        return;
    }
    if (!(mTrackA->getLength() > 0.0f)) {
        Kit::Utils::warning() << "Lightning::Lightning: the track has no length" << std::endl;
        die();
        return;
    }
    TrackObservers::the()->add(this);
}

Lightning::~Lightning()
{
    if (mTrackA || mTrackB)
        TrackObservers::the()->remove(this);
}

void Lightning::die()
{
    mDead = true;
    if (mTrackA || mTrackB)
        TrackObservers::the()->remove(this);
    mTrackA = nullptr;
    mTrackB = nullptr;
}

void Lightning::trackDestroyed(Track* track)
{
    if (track == mTrackA || track == mTrackB)
        die();
}

void Lightning::update(float seconds)
{
    if (mDead)
        return;
    mAge += seconds;
    if (mLifetime > 0.0f && mAge > mLifetime) {
        mDead = true;
        return;
    }
    // The end runs off once TrackSpeed * age passes the track length; a 220-unit track ends the
    // bolt after 2 seconds.
    if (mTrackA && mAge > mTrackA->getLength() / TrackSpeed) {
        die();
        return;
    }
    recompute();
}

void Lightning::recompute()
{
    glm::vec3 start = mStart;
    glm::vec3 end = mEnd;
    if (mTrackA) {
        if (!mTrackB || !(mTrackA->getLength() > 0.0f)) {
            die();
            return;
        }
        // s is the fraction of track A travelled, and it is added to both anchors' starting
        // deltas; an end past delta 1 kills the bolt.
        const float s = TrackSpeed * mAge / mTrackA->getLength();
        const glm::mat4 fa = mTrackA->sampleAt(s + mAnchorA.w);
        const glm::mat4 fb = mTrackB->sampleAt(s + mAnchorB.w);
        if (s + mAnchorA.w > 1.0f || s + mAnchorB.w > 1.0f) {
            die();
            return;
        }
        // The anchor's xyz is an offset in the track frame, so the frame turns it into a world
        // point.
        start = glm::vec3(fa * glm::vec4(glm::vec3(mAnchorA), 1.0f));
        end = glm::vec3(fb * glm::vec4(glm::vec3(mAnchorB), 1.0f));
    } else if (mDead) {
        return;
    }

    glm::vec3 q;
    q.z = signedDraw();
    q.y = signedDraw();
    q.x = signedDraw();
    // The normal is perpendicular to the bolt and a random direction. If that direction lies along
    // the bolt, any perpendicular is used, and coinciding ends keep a zero normal.
    glm::vec3 normal = FrameMath::normalizeOrZero(glm::cross(start - end, q));
    const glm::vec3 along = FrameMath::normalizeOrZero(start - end);
    if (normal == glm::vec3(0.0f) && along != glm::vec3(0.0f))
        normal = FrameMath::anyPerpendicular(along);

    mNodes.clear();
    mNodes.push_back(node(start));
    addNode(node(start), node(end), normal, 0);
    mNodes.push_back(node(end));
}

void Lightning::addNode(const LightningNode& a, const LightningNode& b, const glm::vec3& normal, int depth)
{
    const glm::vec3 pa = position(a);
    const glm::vec3 pb = position(b);
    const float length = glm::length(pa - pb);
    // Segments no longer than mMinSegmentLength, or deeper than 10, are not split, so a bolt gets
    // at most 2047 midpoints.
    if (!(length > mMinSegmentLength) || depth > 10)
        return;

    // Each offset is up to a tenth of the segment: a 10-unit segment moves its midpoint at most 1
    // unit along each jittered direction.
    const float s = length / 10.0f;
    const float o1 = signedDraw() * s;
    glm::vec3 jitter;
    jitter.z = unitDraw();
    jitter.y = unitDraw();
    jitter.x = unitDraw();
    const glm::vec3 j = FrameMath::normalizeOrZero(normal) + 0.2f * jitter;
    const float o2 = signedDraw() * s;
    glm::vec3 jitter2;
    jitter2.z = unitDraw();
    jitter2.y = unitDraw();
    jitter2.x = unitDraw();
    const glm::vec3 k = FrameMath::normalizeOrZero(glm::cross(normal, pa - pb)) + 0.2f * jitter2;

    const glm::vec3 middle =
        (pa + pb) * 0.5f + FrameMath::normalizeOrZero(k) * o2 + FrameMath::normalizeOrZero(j) * o1;
    const LightningNode m = node(middle);
    // Recursing on the first half before pushing the midpoint keeps mNodes ordered from start to
    // end.
    addNode(a, m, normal, depth + 1);
    mNodes.push_back(m);
    addNode(m, b, normal, depth + 1);
}
