/*
 * Holds a track's control points before the world track exists, builds that track in a chunk and
 * joins tracks with connector tracks. generate builds and caches the Track, so later calls and
 * connect reuse it. connect and connectOverBorders read the exit of this track and the entry of
 * the other through exitOf and entryOf. Both shape a connector with connectorPoints and link this
 * track, then the connector, then the other track. describeEnd goes the other way and wraps an
 * existing Track's last frames as a generator track.
 */
#include "Scene/GeneratorTrack.h"

#include "Kit/Utils/Log.h"
#include "World/Chunk.h"
#include "World/Track.h"

#include <algorithm>
#include <cmath>

namespace {

// Closer than this, two control points count as one.
constexpr float coincidence = 1e-3f;

// The unit vector along v, or the zero vector when v has no usable direction.
glm::vec3 directionOf(const glm::vec3& v)
{
    const float length = glm::length(v);
    // The finiteness test also catches a NaN or infinite length, so any such vector yields the
    // zero vector.
    return length > 1e-12f && std::isfinite(length) ? v / length : glm::vec3(0.0f);
}

// The up vector carried on past an end: 2 u - u1 (the change of up continued),
// or u itself when that has no direction.
glm::vec3 extrapolatedUp(const glm::vec3& u, const glm::vec3& u1)
{
    // For example, u = (0, 1, 0) and u1 = (0, 1, 0) give w = (0, 1, 0), so an unchanging up stays
    // as it is.
    const glm::vec3 w = directionOf(2.0f * u - u1);
    if (w != glm::vec3(0.0f))
        return w;
    return directionOf(u);
}

// Positions and ups of the last three points of a track (a2 only when it has three).
struct TrackExit
{
    glm::vec3 a, a1, a2, u, u1;
    bool hasThird;
};

TrackExit exitOf(const GeneratorTrack& track)
{
    const auto& p = track.mControlPoints;
    // The track needs at least two control points, because n − 2 is read.
    const std::size_t n = p.size();
    TrackExit exit{};
    exit.a = p[n - 1].position;
    exit.a1 = p[n - 2].position;
    exit.u = p[n - 1].up;
    exit.u1 = p[n - 2].up;
    exit.hasThird = n >= 3;
    if (exit.hasThird)
        exit.a2 = p[n - 3].position;
    return exit;
}

// Positions and ups of the first three points of a track (b2 only when it has three).
struct TrackEntry
{
    glm::vec3 b, b1, b2, u, u1;
    bool hasThird;
};

TrackEntry entryOf(const GeneratorTrack& track)
{
    const auto& p = track.mControlPoints;
    TrackEntry entry{};
    entry.b = p[0].position;
    entry.b1 = p[1].position;
    entry.u = p[0].up;
    entry.u1 = p[1].up;
    entry.hasThird = p.size() >= 3;
    if (entry.hasThird)
        entry.b2 = p[2].position;
    return entry;
}

// The control points of a connector that leaves a track's exit at aStart and reaches
// another track's entry at bStart, with k the length of the end tangents.
std::vector<GeneratorTrack::ControlPoint> connectorPoints(const TrackExit& s, const glm::vec3& aStart,
                                                          const TrackEntry& o, const glm::vec3& bStart, float k)
{
    // dA points out of this track's exit and dB into the other's entry. The two tangent points lie
    // k along each, so the connector leaves and arrives in line with both tracks.
    const glm::vec3 dA = s.a - s.a1;
    const glm::vec3 dB = o.b1 - o.b;
    const float lengthA = glm::length(dA);
    const float lengthB = glm::length(dB);
    const glm::vec3 wA = extrapolatedUp(s.u, s.u1);
    const glm::vec3 wB = extrapolatedUp(o.u, o.u1);

    std::vector<GeneratorTrack::ControlPoint> points;
    points.push_back({aStart, s.u});
    points.push_back({aStart + dA * k / lengthA, wA});
    if (s.hasThird) {
        const glm::vec3 e = aStart + dA;
        // The curve of the last three points is continued past the exit, taken relative to the
        // start and scaled by k over the exit step's length.
        points.push_back({aStart + (2.0f * e - (2.0f * s.a1 - s.a2) - aStart) * k / lengthA, wA});
    }
    if (o.hasThird) {
        const glm::vec3 g = bStart - dB;
        points.push_back({bStart + (2.0f * g - (2.0f * o.b1 - o.b2) - bStart) * k / lengthB, wB});
    }
    points.push_back({bStart - dB * k / lengthB, wB});
    // The connector has 4 points, plus one for each end that has a third point, so 4 to 6.
    points.push_back({bStart, o.u});
    return points;
}

} // namespace

std::vector<float> GeneratorTrack::splineValues() const
{
    std::vector<float> values;
    values.reserve(mControlPoints.size() * 6);
    for (const auto& point : mControlPoints) {
        values.insert(values.end(), {point.position.x, point.position.y, point.position.z});
        values.insert(values.end(), {point.up.x, point.up.y, point.up.z});
    }
    return values;
}

bool GeneratorTrack::removeCoincidentPoints()
{
    // With no points, two points one unit apart along x are made, so later readers of the first
    // two points have something to read.
    if (mControlPoints.empty()) {
        Kit::Utils::warning() << "GeneratorTrack: a track without control points; making a short straight one"
                              << std::endl;
        mControlPoints.push_back({glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f)});
        mControlPoints.push_back({glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)});
        return false;
    }
    std::vector<ControlPoint> kept;
    kept.reserve(mControlPoints.size());
    for (const auto& point : mControlPoints) {
        // Each point is compared with the last kept one, so a run of near-equal points collapses
        // to its first.
        if (!kept.empty() && glm::length(point.position - kept.back().position) < coincidence)
            continue;
        kept.push_back(point);
    }
    // The result is true only when nothing was dropped or added.
    if (kept.size() == mControlPoints.size())
        return true;
    Kit::Utils::warning() << "GeneratorTrack: dropped " << mControlPoints.size() - kept.size()
                          << " control point(s) lying on their predecessor" << std::endl;
    if (kept.size() < 2) {
        Kit::Utils::warning() << "GeneratorTrack: every control point lies on the first; straightening the track"
                              << std::endl;
        kept.push_back({kept.front().position + glm::vec3(1.0f, 0.0f, 0.0f), kept.front().up});
    }
    mControlPoints = std::move(kept);
    return false;
}

Track* GeneratorTrack::generate(Chunk& chunk, std::int32_t level, bool isConnector)
{
    // The Track is built once; later calls return it, with the first call's arguments.
    if (mTrack)
        return mTrack;
    removeCoincidentPoints();
    std::vector<unsigned int> colors(mLaneCount);
    // Lane i gets colour index i.
    for (std::uint32_t i = 0; i < mLaneCount; ++i)
        colors[i] = i;
    mTrack = chunk.createTrack(splineValues(), mLaneCount, colors, isConnector);
    mTrack->setLevel(level);
    mTrack->setType(mType);
    mTrack->setHelixSize(mHelixSize);
    return mTrack;
}

void GeneratorTrack::connect(Chunk& chunk, GeneratorTrack* other, std::uint32_t fromLane, std::uint32_t toLane,
                             std::int32_t level)
{
    if (!mTrack)
        generate(chunk, level, false);
    if (!other->mTrack)
        other->generate(chunk, level, false);

    // On a tie in lane count, this track counts as the wider one.
    const bool wider = mLaneCount >= other->mLaneCount;
    const TrackExit s = exitOf(*this);
    const TrackEntry o = entryOf(*other);
    const float gap = glm::length(s.a - o.b);
    // The negated test also sends a NaN gap down the direct link.
    if (!(gap >= coincidence)) {
        Kit::Utils::warning() << "GeneratorTrack: two tracks to be joined touch already; linking them directly"
                              << std::endl;
        mTrack->setSuccessorWithColorOverride(other->mTrack, static_cast<int>(fromLane), static_cast<int>(toLane));
        return;
    }

    // The connector is as narrow as the narrower track. A type of −1 on this track takes the
    // other's type instead.
    GeneratorTrack connector(std::min(mLaneCount, other->mLaneCount), mType == -1 ? other->mType : mType);
    // Each term is the track's lane count minus twice the lane. For example, 6 lanes from lane 0
    // give 6 and 4 lanes to lane 0 give 4, so the shift is −2. A shift of 0 means no offset is
    // needed.
    const float shift = static_cast<float>(static_cast<std::int32_t>(other->mLaneCount - 2 * toLane))
                        - static_cast<float>(static_cast<std::int32_t>(mLaneCount - 2 * fromLane));
    glm::vec3 aStart = s.a;
    glm::vec3 bStart = o.b;
    if (shift != 0.0f) {
        // Only the wider side's end is moved, sideways across its tangent and up vector, so the
        // connector meets the chosen lanes.
        if (wider)
            aStart = s.a + shift * directionOf(glm::cross(s.a - s.a1, s.u));
        else
            bStart = o.b + shift * directionOf(glm::cross(o.u, o.b1 - o.b));
    }
    connector.mControlPoints = connectorPoints(s, aStart, o, bStart, gap / 6.0f);
    Track* track = connector.generate(chunk, level, true);

    // The colour override with the chosen lanes sits on the link at the wider side, and the
    // narrower side joins lane 0 to lane 0.
    if (wider) {
        mTrack->setSuccessorWithColorOverride(track, static_cast<int>(fromLane), static_cast<int>(toLane));
        track->setSuccessorWithColorOverride(other->mTrack, 0, 0);
    } else {
        mTrack->setSuccessorWithColorOverride(track, 0, 0);
        track->setSuccessorWithColorOverride(other->mTrack, static_cast<int>(fromLane), static_cast<int>(toLane));
    }
}

void GeneratorTrack::connectOverBorders(Chunk& chunk, GeneratorTrack* other)
{
    const TrackExit p = exitOf(*this);
    const TrackEntry o = entryOf(*other);
    // A connector takes the level of this track, or 0 before this track has been built.
    const std::int32_t level = mTrack ? mTrack->getLevel() : 0;
    const float distance = glm::length(o.b);
    if (!(distance >= coincidence)) {
        Kit::Utils::warning() << "GeneratorTrack: the new chunk's course starts where the previous one ends; "
                                 "linking them directly"
                              << std::endl;
        mTrack->setSuccessorWithColorOverride(other->mTrack, 0, 0);
        return;
    }

    GeneratorTrack connector(mLaneCount, mType == -1 ? other->mType : mType);
    // The previous track's points are local to its own chunk; its end is this
    // chunk's origin, so its exit is moved there.
    TrackExit local = p;
    local.a = glm::vec3(0.0f);
    local.a1 = p.a1 - p.a;
    local.a2 = p.a2 - p.a;
    // The connector starts at this chunk's origin and keeps the other track's entry where it is.
    // Its tangent length is a sixth of the distance.
    connector.mControlPoints = connectorPoints(local, glm::vec3(0.0f), o, o.b, distance / 6.0f);
    Track* track = connector.generate(chunk, level, true);

    // Both links join lane 0 to lane 0.
    mTrack->setSuccessorWithColorOverride(track, 0, 0);
    track->setSuccessorWithColorOverride(other->mTrack, 0, 0);
}

std::unique_ptr<GeneratorTrack> GeneratorTrack::describeEnd(Track& track)
{
    const auto& frames = track.getPolyline();
    if (frames.size() < 2)
        return nullptr;
    const std::size_t last = frames.size() - 1;
    // The sample step is half the last index, between 1 and 10. For example, 101 frames give
    // points at frames 80, 90 and 100, and 3 frames give 0, 1 and 2.
    const std::size_t step = std::max<std::size_t>(1, std::min<std::size_t>(10, last / 2));
    auto end = create(track.getLaneCount(), track.getType());
    // Setting mTrack makes generate and connect use the existing track instead of building a new
    // one.
    end->mTrack = &track;
    const glm::vec3 origin(frames[last][3]);
    auto pointAt = [&](std::size_t i) {
        // Column 3 of a frame is read as its position and column 1 as its up. Positions are taken
        // relative to the last frame, so the track's end lies at the origin.
        return ControlPoint{glm::vec3(frames[i][3]) - origin, glm::vec3(frames[i][1])};
    };
    if (last >= 2 * step)
        end->mControlPoints.push_back(pointAt(last - 2 * step));
    end->mControlPoints.push_back(pointAt(last - step));
    end->mControlPoints.push_back(pointAt(last));
    return end;
}
