/*
 * Builds a track from flat spline values, six per control point (a position and an up vector), as
 * a chain of frames spaced by arc length, and keeps its lanes and their links to other tracks.
 * generatePolyline turns the values into a curve of degree up to 3, tabulates chord length against
 * parameter, and samples evenly spaced lengths into mPolyline. In each frame, column 0 is the side
 * axis, column 1 the up vector and column 3 the position. mOwnedLanes owns the lanes, and mLanes
 * lists those still in use, in order. TrackObservers hears of reshaping and destruction.
 */
#include "World/Track.h"

#include "Kit/Scene/NURBSCurve.h"
#include "Kit/Utils/Log.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityPlacement.h"
#include "World/FrameMath.h"
#include "World/Lane.h"
#include "World/SplinePolynomials.h"
#include "World/TrackObservers.h"

#include <algorithm>
#include <cmath>
#include <iostream>

using Kit::Utils::error;
using Kit::Utils::warning;

namespace {

using Curve = Kit::Scene::NURBSCurve<6>;

// More frames than this would mean a track millions of units long: such control
// values are refused rather than filling the memory.
constexpr float MaxPolylineResolution = 1 << 20;

glm::vec3 positionOf(const Curve::Point& p)
{
    return glm::vec3(p[0], p[1], p[2]);
}

glm::vec3 upOf(const Curve::Point& p)
{
    return glm::vec3(p[3], p[4], p[5]);
}

bool allFinite(const std::vector<float>& values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// The direction of the curve at p: the derivative, or where it vanishes (a cusp,
// coincident control points) the chord through the neighbourhood of p.
glm::vec3 tangentAt(const Curve& curve, float p, const glm::vec3& derivative)
{
    glm::vec3 t = FrameMath::normalizeOrZero(derivative);
    if (t != glm::vec3(0.0f))
        return t;
    const float h = 1e-3f;
    return FrameMath::normalizeOrZero(positionOf(curve.sampleAt(p + h)) - positionOf(curve.sampleAt(p - h)));
}

} // namespace

Track::Track(Chunk* chunk, const std::vector<float>& splineValues, unsigned int laneCount,
             const std::vector<unsigned int>& colors, bool isConnector)
    : mChunk(chunk), mLaneCount(laneCount), mIsConnector(isConnector)
{
    // Two control points, twelve values, are the least a curve needs; an early return leaves the
    // track without frames or lanes.
    if (splineValues.size() < 12) {
        error() << "Track::Track: Not enough data for a Track." << std::endl;
        return;
    }
    if (splineValues.size() % 6 != 0)
        warning() << "Track::Track: Size of splineValues is no multiple of 6." << std::endl;
    if (colors.size() < laneCount) {
        error() << "Track::Track: Not enough colors for specified amount of lanes." << std::endl;
        return;
    }
    // Only whole groups of six are checked, matching what generatePolyline reads; trailing values
    // are ignored.
    if (!allFinite(splineValues, splineValues.size() / 6 * 6)) {
        error() << "Track::Track: splineValues hold a value that is not a finite number." << std::endl;
        return;
    }
    generatePolyline(splineValues);
    generateLanes(colors);
}

Track::~Track()
{
    // Observers are told first, while the lanes still exist; mLanes holds raw pointers into
    // mOwnedLanes, so it is emptied before them.
    TrackObservers::the()->notifyDestroyed(this);
    mLanes.clear();
    mOwnedLanes.clear();
}

glm::vec3 Track::splineOrigin() const
{
    // The chunk keeps the origin when the chunk before it is dropped.
    return mChunk ? mChunk->getSplineOrigin() : glm::vec3(0.0f);
}

void Track::addEntity(int sampleIndex, unsigned int lane, float value, unsigned int typeCode)
{
    EntityPlacement::place(this, sampleIndex, lane, value, typeCode);
}

void Track::generatePolyline(const std::vector<float>& values)
{
    // Kept so updateAsConnector can reshape from the same values later; every derived list is
    // reset because this runs again on reshaping.
    mSplineValues = values;
    mPolyline.clear();
    mDeltas.clear();
    mLength = 0.0f;
    mControlPositions.clear();
    mControlDirections.clear();
    mControlUps.clear();
    mControlSides.clear();

    const std::size_t n = values.size() / 6;
    if (n < 2) {
        error() << "Track::generatePolyline: Not enough data for a Track." << std::endl;
        return;
    }

    // Control points, positions moved to the origin of this chunk's course.
    const glm::vec3 origin = splineOrigin();
    std::vector<Curve::ControlPoint> points;
    points.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        const float* v = &values[6 * j];
        points.emplace_back(Curve::Point{v[0] + origin.x, v[1] + origin.y, v[2] + origin.z, v[3], v[4], v[5]}, 1.0f);
    }
    // Degree 3 from four points on; two points give a straight line and three a quadratic.
    const unsigned int order = n > 3 ? 4u : static_cast<unsigned int>(n);
    const Curve curve(std::move(points), order - 1);

    // Arc-length table: entry k lies at about k spacings of chord length.
    std::vector<float> parameters{0.0f};
    std::vector<float> lengths{0.0f};
    bool fallback = false;
    float t = 0.0f;
    float accumulated = 0.0f;
    float target = mSpacing;
    // The search needs only positions, which the curve computes faster on their own.
    const SplinePolynomials polynomials(curve);
    // Uses the curve's own evaluation of the first three components whenever the polynomials are
    // not valid.
    const auto positionAt = [&curve, &polynomials](float u) {
        if (polynomials.valid())
            return polynomials.position(u);
        const std::array<float, 3> p = curve.sampleLeadingAt<3>(u);
        return glm::vec3(p[0], p[1], p[2]);
    };
    glm::vec3 previous = positionAt(0.0f);
    // The parameter advance of the last step.
    float step = 0.0f;
    // Each pass finds the parameter advance at which the chord from the last table point brings
    // the accumulated length to the next target, bisecting down to a width of 0.0001.
    while (t < 1.0f) {
        float lo = 0.0f;
        float hi = 1.0f;
        float mid = 0.0f;
        float d = 0.0f;
        glm::vec3 q(0.0f);
        // The search halves [0, 1] until the step is found. Its first halvings only
        // move the upper end down past the step, as long as the curve runs on away
        // from the last point: start instead from the power of two a few steps
        // wide, once its end is seen to lie past the step. The halvings from there
        // are the same as from [0, 1].
        if (step > 0.0f) {
            float h = 1.0f;
            // h ends as the power of two in [4·step, 8·step), never below 2^-11: a step of 0.01
            // goes 1, 0.5, 0.25, 0.125 and stops at 0.0625.
            while (h * 0.5f >= 4.0f * step && h > 0.0005f)
                h *= 0.5f;
            if (h < 1.0f && glm::distance(positionAt(t + h), previous) + accumulated >= target)
                hi = h;
        }
        do {
            mid = (lo + hi) * 0.5f;
            q = positionAt(t + mid);
            d = glm::distance(q, previous);
            // A NaN distance means the curve cannot be measured; the table is abandoned, and
            // frames are later spread evenly in parameter.
            if (std::isnan(d)) {
                fallback = true;
                break;
            }
            if (d + accumulated >= target)
                hi = mid;
            else
                lo = mid;
        } while (hi - lo > 0.0001f);
        if (fallback)
            break;
        accumulated += d;
        t += mid;
        step = mid;
        parameters.push_back(t);
        lengths.push_back(accumulated);
        if (t >= 1.0f)
            break;
        // Targets come from the entry count, k·mSpacing for entry k, so rounding in single steps
        // does not pile up along the track.
        target = static_cast<float>(parameters.size()) * mSpacing;
        previous = q;
    }

    // The last step may overshoot 1; pinning it keeps the table inside the curve's range.
    parameters.back() = 1.0f;
    const float total = lengths.back();
    // Written as a negated test so that a NaN total is refused too.
    if (!(total < MaxPolylineResolution)) {
        error() << "Track::generatePolyline: track of length " << total << " is too long, no frames built."
                << std::endl;
        return;
    }
    // About one frame per unit of chord length, truncated, and never fewer than 10.
    mPolylineResolution = static_cast<unsigned int>(total);
    if (mPolylineResolution <= 10)
        mPolylineResolution = 10;

    const float last = static_cast<float>(mPolylineResolution - 1);
    // Where the curve has no direction at all (every control point in one place),
    // the track points along the course, +x.
    glm::vec3 previousForward(1.0f, 0.0f, 0.0f);
    glm::vec3 previousUp(0.0f, 1.0f, 0.0f);
    glm::vec3 previousPosition(0.0f);
    mPolyline.reserve(mPolylineResolution);
    mDeltas.reserve(mPolylineResolution);
    for (unsigned int i = 0; i < mPolylineResolution; ++i) {
        const float u = static_cast<float>(i) / last;
        float p = u;
        if (!fallback) {
            // Frame i's target length is found between table entries lo and hi and mapped linearly
            // to a parameter: lengths 0, 1, 2, 2.6 with parameters 0, 0.3, 0.55, 1 and a = 1.5
            // give lo 1, hi 2, w 0.5 and p 0.425.
            const float a = u * total;
            std::size_t lo = 0;
            std::size_t hi = lengths.size();
            while (lo < hi - 1) {
                const std::size_t m = (lo + hi) / 2;
                if (lengths[m] > a)
                    hi = m;
                else
                    lo = m;
            }
            if (hi == lo)
                hi = lo + 1;
            // With a one-entry table, hi is clamped back to lo and w becomes 0, giving that
            // entry's parameter.
            if (hi >= lengths.size())
                hi = lengths.size() - 1;
            if (a < lengths[lo])
                std::cout << "NAN" << std::endl;
            const float w = lengths[hi] == lengths[lo] ? 0.0f : (a - lengths[lo]) / (lengths[hi] - lengths[lo]);
            p = parameters[hi] * w + parameters[lo] * (1.0f - w);
        }

        glm::vec3 position;
        glm::vec3 derivative;
        glm::vec3 up;
        if (polynomials.valid()) {
            const SplinePolynomials::Sample sample = polynomials.sample(p);
            position = sample.position;
            derivative = sample.derivative;
            up = sample.up;
        } else {
            const std::vector<Curve::Point> sample = curve.sampleAt(p, 1);
            position = positionOf(sample[0]);
            derivative = positionOf(sample[1]);
            up = upOf(sample[0]);
        }
        glm::vec3 forward = tangentAt(curve, p, derivative);
        // Where even the chord has no length, the previous forward direction is kept, +x for the
        // first frame.
        if (forward == glm::vec3(0.0f))
            forward = previousForward;
        // The previous up is handed to FrameMath along with the curve's up and direction; column 1
        // of the result becomes the next previous up.
        const glm::mat4 frame = FrameMath::frameFromTangentUp(position, forward, up, previousUp);
        mPolyline.push_back(frame);

        mDeltas.push_back(i < lengths.size() ? lengths[i] / last : u);
        // mLength sums straight segments between frames, so it can differ from the chord total
        // behind the resolution.
        if (i >= 1)
            mLength += glm::distance(position, previousPosition);
        previousForward = forward;
        previousUp = glm::vec3(frame[1]);
        previousPosition = position;
    }

    // The control points as axes, for debugging views of the course.
    glm::vec3 direction(1.0f, 0.0f, 0.0f);
    for (std::size_t j = 0; j < n; ++j) {
        // Control axes are taken at evenly spaced parameters j/(n − 1), not at each point's own
        // parameter; n is at least 2 here.
        const float u = static_cast<float>(j) / static_cast<float>(n - 1);
        const std::vector<Curve::Point> sample = curve.sampleAt(u, 1);
        const glm::vec3 d = tangentAt(curve, u, positionOf(sample[1]));
        // A zero direction keeps the last one found, +x if none.
        if (d != glm::vec3(0.0f))
            direction = d;
        const Curve::Point& cp = curve.getControlPoints()[j].data;
        const glm::mat4 frame =
            FrameMath::frameFromTangentUp(positionOf(cp), direction, upOf(cp), glm::vec3(0.0f, 1.0f, 0.0f));
        mControlPositions.push_back(positionOf(cp));
        mControlDirections.push_back(direction);
        mControlUps.push_back(glm::vec3(frame[1]));
        mControlSides.push_back(glm::vec3(frame[0]));
    }
}

void Track::warnNoFrames() const
{
    if (mWarnedNoFrames)
        return;
    mWarnedNoFrames = true;
    warning() << "Track: the track has no frames, the identity frame stands in for them." << std::endl;
}

glm::mat4 Track::sampleAt(float t)
{
    if (mPolylineResolution == 0) {
        std::cout << "Track::sampleAt: mPolylineResolution < 1 !" << std::endl;
        mPolylineResolution = 256;
    }
    if (mPolyline.empty()) {
        warnNoFrames();
        return glm::mat4(1.0f);
    }
    const std::size_t last = mPolyline.size() - 1;
    // The negated test sends NaN to the first frame as well.
    if (!(t > 0.0f))
        return mPolyline.front();
    if (t >= 1.0f)
        return mPolyline[last];

    // 11 frames and t = 0.37 give a = 3.7, so frames 3 and 4 are blended with weight 0.7.
    const float a = static_cast<float>(last) * t;
    const std::size_t i = static_cast<std::size_t>(a);
    if (i >= last)
        return mPolyline[last];
    const float f = a - static_cast<float>(i);
    const glm::mat4& f0 = mPolyline[i];
    const glm::mat4& f1 = mPolyline[i + 1];
    glm::mat4 result;
    for (int c = 0; c < 3; ++c) {
        // Axes are blended and renormalised; where they nearly cancel, the earlier frame's axis is
        // kept. Positions are blended without normalising.
        const glm::vec4 mixed = f0[c] * (1.0f - f) + f1[c] * f;
        const float len = glm::length(mixed);
        result[c] = len > FrameMath::Tiny ? mixed / len : f0[c];
    }
    result[3] = f0[3] * (1.0f - f) + f1[3] * f;
    return result;
}

glm::mat4 Track::getSample(int i) const
{
    if (mPolyline.empty()) {
        warnNoFrames();
        return glm::mat4(1.0f);
    }
    if (i < 0 || static_cast<std::size_t>(i) >= mPolyline.size()) {
        warning() << "Track::getSample: index " << i << " out of range" << std::endl;
        return glm::mat4(1.0f);
    }
    return mPolyline[static_cast<std::size_t>(i)];
}

std::vector<float> Track::getEnd() const
{
    glm::mat4 frame(1.0f);
    if (mPolyline.empty())
        warnNoFrames();
    else
        frame = mPolyline.back();
    // Position, then up, of the last frame; without frames the identity gives the origin and up
    // (0, 1, 0).
    return {frame[3][0], frame[3][1], frame[3][2], frame[1][0], frame[1][1], frame[1][2]};
}

// Lane operations --------------------------------------------------------------

void Track::generateLanes(const std::vector<unsigned int>& colors)
{
    const int n = static_cast<int>(mLaneCount);
    for (int i = 0; i < n; ++i) {
        unsigned int color = 0;
        if (static_cast<std::size_t>(i) < colors.size())
            color = colors[static_cast<std::size_t>(i)];
        else
            warning() << "Track::generateLanes: no colour for lane " << i << ", using 0" << std::endl;
        // Offsets 2i − n + 1 centre the lanes two units apart: three lanes sit at −2, 0 and 2,
        // four at −3, −1, 1 and 3.
        mOwnedLanes.push_back(std::make_unique<Lane>(this, static_cast<float>(2 * i - n + 1), color));
        mLanes.push_back(mOwnedLanes.back().get());
    }
    // Lane i's right neighbour is lane i + 1, in increasing offset.
    for (std::size_t i = 0; i + 1 < mLanes.size(); ++i) {
        mLanes[i]->setRight(mLanes[i + 1]);
        mLanes[i + 1]->setLeft(mLanes[i]);
    }
}

unsigned int Track::getColor(unsigned int i) const
{
    if (i >= mLanes.size()) {
        warning() << "Track::getColor: index out of range" << std::endl;
        return 0;
    }
    return mLanes[i]->getColor();
}

bool Track::setSuccessor(Track* next, int fromLane, int toLane)
{
    if (!next) {
        warning() << "Track::setSuccessor: no track to link to" << std::endl;
        return false;
    }
    const int here = static_cast<int>(mLanes.size());
    const int there = static_cast<int>(next->mLanes.size());
    // A start index equal to the lane count is allowed; it links nothing and still returns true.
    if (fromLane < 0 || toLane < 0 || fromLane > here || toLane > there) {
        warning() << "Track::setSuccessor: lane index out of range" << std::endl;
        return false;
    }
    // Pairs lanes from the two start indices for as many as both tracks have: 3 lanes here from 1
    // and 2 there from 0 link 1→0 and 2→1.
    const int count = std::min(here - fromLane, there - toLane);
    for (int i = 0; i < count; ++i)
        Lane::link(mLanes[static_cast<std::size_t>(fromLane + i)], next->mLanes[static_cast<std::size_t>(toLane + i)]);
    return true;
}

void Track::setSuccessorWithColorOverride(Track* next, int fromLane, int toLane)
{
    // Colours are overridden only when the link was made.
    if (setSuccessor(next, fromLane, toLane))
        overrideSuccessorColors();
}

void Track::overrideSuccessorColors()
{
    for (Lane* lane : mLanes)
        lane->overrideSuccessorColors();
}

void Track::unregisterEntity(Entity* entity)
{
    // Removed lanes too: they may still hold placements made before their removal.
    for (const std::unique_ptr<Lane>& lane : mOwnedLanes)
        lane->unregisterEntity(entity);
}

void Track::recenterLanes()
{
    const int n = static_cast<int>(mLaneCount);
    // Offsets are recomputed from mLaneCount, which removeLanesWithColor has just set to the
    // number of remaining lanes.
    for (int i = 0; i < n && static_cast<std::size_t>(i) < mLanes.size(); ++i) {
        Lane* lane = mLanes[static_cast<std::size_t>(i)];
        lane->setOffset(static_cast<float>(2 * i - n + 1));
        const std::vector<Lane::Placement> placements = lane->getEntities();
        for (const Lane::Placement& placement : placements) {
            const int k = placement.second;
            if (k < 0 || static_cast<std::size_t>(k) >= mPolyline.size()) {
                warning() << "Track: entity placed at sample " << k << " lies outside the track, not moved"
                          << std::endl;
                continue;
            }
            // The entity goes to its sample's frame, moved along the side axis by the lane's
            // offset.
            glm::mat4 m = mPolyline[static_cast<std::size_t>(k)];
            m[3] += lane->getOffset() * m[0];
            placement.first->setPositionMatrix(m);
        }
    }
}

bool Track::removeLanesWithColor(unsigned int color)
{
    // Only right neighbours are tested, so the first lane is never removed here, and at most one
    // lane goes per call.
    for (std::size_t i = 0; i < mLanes.size(); ++i) {
        Lane* left = mLanes[i];
        Lane* right = left->getRight();
        if (right && right->getColor() == color) {
            // The lane leaves the neighbour chain and mLanes but stays in mOwnedLanes, so its
            // pointer and placements remain valid.
            left->setRight(right->getRight());
            if (left->getRight())
                left->getRight()->setLeft(left);
            if (i + 1 < mLanes.size())
                mLanes.erase(mLanes.begin() + static_cast<std::ptrdiff_t>(i + 1));
            break;
        }
    }
    mLaneCount = static_cast<unsigned int>(mLanes.size());
    // True only when no lanes are left.
    if (mLanes.empty())
        return true;
    recenterLanes();
    return false;
}

unsigned int Track::updateAsConnector()
{
    Lane* first = mLanes.empty() ? nullptr : mLanes.front();
    // Reshaping moves six control points, 36 values, and needs the first lane's predecessor and
    // successor to aim at.
    if (mSplineValues.size() < 36 || !first || !first->getPredecessor() || !first->getSuccessor()) {
        warning() << "Track::updateAsConnector: the connector lacks its control points or the lanes before and "
                     "after it, left unchanged"
                  << std::endl;
        return mLaneCount;
    }

    const glm::vec3 origin = splineOrigin();
    // k = mLanes.size() − 1 is the negated first-lane offset 2i − n + 1 at i = 0, so adding k
    // along the normalised side axis undoes that offset.
    const float k = static_cast<float>(mLanes.size() - 1);

    const glm::mat4 a = first->getPredecessor()->sampleAt(1.0f);
    // The shift from the stored first control point to where the predecessor ends; subtracting the
    // origin brings the world position back into the stored values' frame.
    const glm::vec3 startCentre = glm::vec3(a[3]) - origin + FrameMath::normalizeOrZero(glm::vec3(a[0])) * k;
    const glm::vec3 d0 = startCentre - glm::vec3(mSplineValues[0], mSplineValues[1], mSplineValues[2]);

    const glm::mat4 b = first->getSuccessor()->sampleAt(0.0f);
    const glm::vec3 endCentre = glm::vec3(b[3]) - origin + FrameMath::normalizeOrZero(glm::vec3(b[0])) * k;
    // Values 30 to 32 are the sixth control point's position.
    const glm::vec3 d1 = endCentre - glm::vec3(mSplineValues[30], mSplineValues[31], mSplineValues[32]);

    std::vector<float> values(mSplineValues.begin(), mSplineValues.begin() + 36);
    // Points 0 to 2 move by the start shift and points 3 to 5 by the end shift, so each end meets
    // its neighbour while keeping its own shape.
    for (std::size_t j = 0; j < 6; ++j) {
        const glm::vec3& d = j < 3 ? d0 : d1;
        values[6 * j] += d.x;
        values[6 * j + 1] += d.y;
        values[6 * j + 2] += d.z;
    }

    // Observers are told before the frames are rebuilt.
    TrackObservers::the()->notifyReshaped(this);
    generatePolyline(values);
    // Placed entities move onto the new frames, and the lanes get centred offsets again.
    recenterLanes();
    return mLaneCount;
}
