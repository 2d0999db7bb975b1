/*
 * Fills one chunk in fillChunk: rand is re-seeded from the chunk id and seed, the chunk's x length
 * is cut into subchunk end points, each subchunk gets a shape generator from a random pick with a
 * fallback when ineligible, every track is smoothed and measured through a NURBS curve, then the
 * tracks are created and joined inside subchunks, across subchunks and over the border to the
 * previous chunk. The entity step installed process-wide runs last. Because every rand call comes
 * in a fixed order, adding, removing or reordering a draw changes every later shape for a given
 * seed.
 */
#include "Scene/TrackGenerator.h"

#include "Kit/Scene/NURBSCurve.h"
#include "Kit/Utils/Log.h"
#include "Scene/BaseGenerator.h"
#include "Scene/BaseModifier.h"
#include "Scene/GeneratorChunk.h"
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
#include "World/Chunk.h"
#include "World/SplinePolynomials.h"
#include "World/Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

TrackGenerator::EntityGeneration& entityGeneration()
{
    // A function-local static, created on first use and shared by every generator in the process.
    static TrackGenerator::EntityGeneration generation;
    return generation;
}

template <class P>
std::unique_ptr<SubchunkGenerator> makeGenerator(const GeneratorConfiguration& configuration)
{
    return std::make_unique<BaseGenerator<P>>(configuration);
}

template <class M>
std::unique_ptr<SubchunkGenerator> wrap(std::unique_ptr<SubchunkGenerator> generator,
                                        const GeneratorConfiguration& configuration)
{
    return std::make_unique<BaseModifier<M>>(std::move(generator), configuration);
}

using Curve = Kit::Scene::NURBSCurve<6>;

// Turns the up vector of every control point away from the curve's direction
// where the two come closer than 60 degrees (the curve keeps the old ups).
void correctUps(GeneratorTrack& track, const Curve& curve)
{
    const std::size_t n = track.mControlPoints.size();
    for (std::size_t j = 0; j < n; ++j) {
        // Each control point is matched to an evenly spaced curve parameter: 5 points give u = 0,
        // 0.25, 0.5, 0.75, 1.
        const float u = static_cast<float>(j) / static_cast<float>(n - 1);
        const auto sample = curve.sampleAt(u, 1);
        // Components 3 to 5 of a sample carry the interpolated up, and the first derivative's
        // components 0 to 2 the tangent.
        const glm::vec3 up(sample[0][3], sample[0][4], sample[0][5]);
        const glm::vec3 derivative(sample[1][0], sample[1][1], sample[1][2]);
        const float upLength = glm::length(up);
        const float derivativeLength = glm::length(derivative);
        if (!(upLength > 1e-12f) || !(derivativeLength > 1e-12f))
            continue;
        const glm::vec3 t = derivative / derivativeLength;
        // |cos| above 0.5 means the up lies within 60 degrees of the tangent or of its reverse.
        if (!(std::abs(glm::dot(t, up / upLength)) > 0.5f))
            continue;
        // c1, c2 and c3 are the x, y and z axes crossed with t, all at right angles to t; the
        // longest is taken so a near-zero one is never normalised. For t = (1, 0, 0), c1 is zero,
        // c2 = (0, 0, -1) wins the ties, and its sign then follows the old up.
        const glm::vec3 c1(0.0f, -t.z, t.y);
        const glm::vec3 c2(t.z, 0.0f, -t.x);
        const glm::vec3 c3(-t.y, t.x, 0.0f);
        glm::vec3 pick = glm::length(c1) > glm::length(c2) ? c1 : c2;
        if (glm::length(c3) > glm::length(pick))
            pick = c3;
        glm::vec3 corrected = glm::normalize(pick);
        if (glm::dot(up, pick) <= 0.0f)
            corrected = -corrected;
        track.mControlPoints[j].up = corrected;
    }
}

// The positions of a curve at u = 0, 1/1000, ..., 999/1000 folded into low and high:
// the curve's polynomial pieces, or de Boor's algorithm on the position part only.
void foldSampledPositions(const Curve& curve, glm::vec3& low, glm::vec3& high)
{
    // The polynomial pieces are the fast path; when they are not valid, de Boor's algorithm below
    // evaluates the positions directly.
    const SplinePolynomials polynomials(curve);
    if (polynomials.valid()) {
        for (int i = 0; i < 1000; ++i) {
            const glm::vec3 position = polynomials.position(static_cast<float>(i) / 1000.0f);
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
        return;
    }
    const auto& points = curve.getControlPoints();
    const auto& knots = curve.getKnots();
    const std::size_t n = points.size();
    const std::size_t p = curve.getDegree();
    // u only grows, so the knot span search moves forward from its last place instead of
    // restarting.
    std::size_t span = p;
    // The degree is at most 3 as smoothChunk builds the curve, so d holds the p + 1 points of one
    // span.
    glm::dvec3 d[4];
    for (int i = 0; i < 1000; ++i) {
        const double u = static_cast<float>(i) / 1000.0f;
        while (span + 1 < n && knots[span + 1] <= u)
            ++span;
        for (std::size_t j = 0; j <= p; ++j) {
            const auto& data = points[span - p + j].data;
            d[j] = glm::dvec3(data[0], data[1], data[2]);
        }
        for (std::size_t r = 1; r <= p; ++r) {
            // j runs downwards so d[j - 1] still holds the previous round's value when d[j] is
            // updated in place.
            for (std::size_t j = p; j >= r; --j) {
                const double left = knots[span - p + j];
                const double right = knots[span + 1 + j - r];
                // A zero-length knot interval gives alpha 0 instead of a division by zero.
                const double alpha = right > left ? (u - left) / (right - left) : 0.0;
                d[j] = (1.0 - alpha) * d[j - 1] + alpha * d[j];
            }
        }
        const glm::vec3 position(d[p]);
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
}

} // namespace

TrackGenerator::TrackGenerator(GeneratorConfiguration& configuration) : mConfiguration(configuration)
{
}

TrackGenerator::~TrackGenerator() = default;

std::uint32_t TrackGenerator::chunkSeed(std::uint32_t chunkId, std::int64_t seed)
{
    // Unsigned arithmetic wraps: id 2 and seed 5 give 14 + 15 = 29.
    return chunkId * 7u + static_cast<std::uint32_t>(seed) * 3u;
}

void TrackGenerator::setEntityGeneration(EntityGeneration generation)
{
    entityGeneration() = std::move(generation);
}

void TrackGenerator::releaseLastGeneratorTrack(Chunk& chunk)
{
    // The local unique_ptr deletes the track when it leaves scope; a chunk without one is left as
    // it is.
    std::unique_ptr<GeneratorTrack> owned(chunk.getLastGenTrack());
    chunk.setLastGenTrack(nullptr);
}

std::vector<glm::vec3> TrackGenerator::partitionChunk(std::uint32_t length)
{
    const std::uint32_t c = mConfiguration.mMinSubchunkLength;
    const std::uint32_t m = mConfiguration.mSubchunkCount;
    const std::int32_t d = mConfiguration.mDifficulty;
    std::vector<glm::vec3> points;
    if (m == 0)
        return points;

    std::vector<std::int32_t> lengths;
    // rest is the length left over once every subchunk has its minimum: length 1000, c = 100, m =
    // 3 give 700.
    std::int32_t rest = static_cast<std::int32_t>(length - c * m);
    if (m == 1) {
        lengths.push_back(static_cast<std::int32_t>(length));
    } else if (rest <= 0 || static_cast<std::uint64_t>(c) * m >= length) {
        Kit::Utils::warning() << "TrackGenerator: a chunk of length " << length << " has no room for " << m
                              << " subchunks of at least " << c << "; cutting it evenly" << std::endl;
        for (std::uint32_t i = 0; i < m; ++i)
            lengths.push_back(static_cast<std::int32_t>(length / m + (i + 1 == m ? length % m : 0)));
    } else {
        for (std::uint32_t i = 0; i + 1 < m; ++i) {
            // b is below rest, so rest stays at least 1 and the next modulo is defined; the last
            // length takes what is left, so the lengths add up to length.
            const std::int32_t b = std::rand() % rest;
            lengths.push_back(b + static_cast<std::int32_t>(c));
            rest -= b;
        }
        lengths.push_back(rest + static_cast<std::int32_t>(c));
    }

    // The shuffle spreads the larger early draws over every position.
    for (std::uint32_t k = 1; k < m; ++k) {
        const auto j = static_cast<std::uint32_t>(std::rand()) % (k + 1);
        std::swap(lengths[k], lengths[j]);
    }

    // spread is the y and z jitter width, 2 x difficulty capped at half the length: difficulty 5
    // and length 1000 give spread 10, half 5, offsets -5 to 4.
    const std::uint32_t spread = std::min(length / 2, 2u * static_cast<std::uint32_t>(d));
    const auto half = static_cast<std::int32_t>(spread / 2);
    std::int32_t sum = 0;
    for (std::int32_t part : lengths) {
        sum += part;
        // With difficulty 0 nothing is drawn; otherwise both draws happen even when spread is 0,
        // so later draws keep their place in the sequence.
        if (d == 0) {
            points.emplace_back(static_cast<float>(sum), 0.0f, 0.0f);
            continue;
        }
        const std::int32_t r1 = std::rand();
        const std::int32_t r2 = std::rand();
        if (spread == 0) {
            points.emplace_back(static_cast<float>(sum), 0.0f, 0.0f);
            continue;
        }
        const auto s = static_cast<std::int32_t>(spread);
        points.emplace_back(static_cast<float>(sum), static_cast<float>(r2 % s - half),
                            static_cast<float>(r1 % s - half));
    }
    return points;
}

std::unique_ptr<SubchunkGenerator> TrackGenerator::buildGenerator(glm::vec3 from, glm::vec3 to)
{
    const GeneratorConfiguration& config = mConfiguration;
    // One draw: 0 to 1 loop, 2 to 3 helix, 4 shuffle, 5 spiral, 6 split loop, 7 to 9 straight.
    // Only loop and straight are wrapped in RandomizePolicy; an ineligible helix, shuffle, spiral
    // or split loop falls back to a plain straight.
    const int r = std::rand() % 10;
    std::unique_ptr<SubchunkGenerator> candidate;
    switch (r) {
    case 0:
    case 1:
        candidate = makeGenerator<LoopPolicy>(config);
        if (candidate->isEligibleForGeneration(from, to))
            return wrap<RandomizePolicy>(std::move(candidate), config);
        return wrap<RandomizePolicy>(makeGenerator<StraightPolicy>(config), config);
    case 2:
    case 3:
        candidate = makeGenerator<HelixPolicy>(config);
        break;
    case 4:
        candidate = makeGenerator<ShufflePolicy>(config);
        break;
    case 5:
        candidate = makeGenerator<SpiralPolicy>(config);
        break;
    case 6:
        candidate = makeGenerator<SplitLoopPolicy>(config);
        break;
    default:
        return wrap<RandomizePolicy>(makeGenerator<StraightPolicy>(config), config);
    }
    if (candidate->isEligibleForGeneration(from, to))
        return candidate;
    return makeGenerator<StraightPolicy>(config);
}

void TrackGenerator::smoothChunk(GeneratorChunk& chunk)
{
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    std::vector<Curve::ControlPoint> curvePoints;
    for (const auto& subchunk : chunk.mSubchunks) {
        for (GeneratorTrack* track : subchunk) {
            // Wormhole tracks keep their control points and add nothing to the bounds.
            if (track->mType == TrackTypes::Wormhole)
                continue;
            track->removeCoincidentPoints();
            auto& points = track->mControlPoints;
            // A two-point track gets a midpoint so its curve can be of degree 2.
            if (points.size() == 2) {
                points.insert(points.begin() + 1, {(points[0].position + points[1].position) / 2.0f,
                                                   (points[0].up + points[1].up) / 2.0f});
            }
            const std::size_t n = points.size();
            curvePoints.clear();
            for (const auto& point : points)
                curvePoints.push_back(Curve::ControlPoint({point.position.x, point.position.y, point.position.z,
                                                           point.up.x, point.up.y, point.up.z}));
            // The degree is one below the point count, capped at 3: 3 points give degree 2, 5
            // points degree 3.
            const Curve curve(curvePoints, static_cast<unsigned int>(std::min<std::size_t>(n - 1, 3)));
            // correctUps only changes the track's ups; the curve and the positions it yields for
            // the bounds are unaffected.
            correctUps(*track, curve);
            foldSampledPositions(curve, low, high);
        }
    }
    chunk.mMinX = low.x;
    chunk.mMaxX = high.x;
    chunk.mMinY = low.y;
    chunk.mMaxY = high.y;
    chunk.mMinZ = low.z;
    chunk.mMaxZ = high.z;
}

bool TrackGenerator::fillChunk(Chunk& chunk, bool entities)
{
    GeneratorConfiguration& config = mConfiguration;
    // Fewer than two end points would give no subchunk, and the later front() and back() calls
    // need one. The correction is written into the configuration the generator references.
    if (config.mSubchunkCount < 2) {
        Kit::Utils::warning() << "TrackGenerator: a chunk needs at least two subchunk end points, not "
                              << config.mSubchunkCount << "; using two" << std::endl;
        config.mSubchunkCount = 2;
    }

    // 1. Seed.
    const std::uint32_t seed = chunkSeed(chunk.getId(), config.mSeed);
    // Seeding comes before the first draw so partitionChunk and every generator draw the same
    // numbers for the same chunk.
    std::srand(seed);

    // 2. Subchunk end points.
    const auto length = static_cast<std::uint32_t>(chunk.getBoundsMax().x - chunk.getBoundsMin().x);
    const std::vector<glm::vec3> points = partitionChunk(length);

    // 3, 4. One shape per subchunk.
    GeneratorChunk generated;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        std::unique_ptr<SubchunkGenerator> generator;
        // A wormhole chunk's first subchunk is always a twisted wormhole, and picking it draws no
        // number.
        if (i == 0 && config.mWormholeChunk)
            generator = wrap<TwistPolicy>(makeGenerator<WormholePolicy>(config), config);
        else
            generator = buildGenerator(points[i], points[i + 1]);
        // Each call appends one subchunk to generated, so subchunk i runs from points[i] to
        // points[i + 1].
        generator->generate(generated, points[i], points[i + 1]);
    }

    // 5, 6. Smoothing and bounds.
    smoothChunk(generated);
    chunk.expandBounds(generated.mMinX, generated.mMinY, generated.mMinZ, generated.mMaxX, generated.mMaxY,
                       generated.mMaxZ);

    // 7. Tracks, and the joins between subchunks.
    const auto level = static_cast<std::int32_t>(config.mLevel);
    auto& subchunks = generated.mSubchunks;
    for (std::size_t k = 0; k < subchunks.size(); ++k) {
        for (GeneratorTrack* track : subchunks[k])
            track->generate(chunk, level, false);
        if (k + 1 < subchunks.size())
            subchunks[k].back()->connect(chunk, subchunks[k + 1].front(), 0, 0, level);
    }

    // 8. The join over the border to the previous chunk.
    GeneratorTrack* entry = subchunks.front().front();
    Track* startTrack = nullptr;
    if (GeneratorTrack* previous = chunk.getLinkedGenTrack()) {
        previous->connectOverBorders(chunk, entry);
        // The previous chunk's last generator track has served its purpose.
        if (Chunk* linked = chunk.getLinkedChunk())
            releaseLastGeneratorTrack(*linked);
    } else if (Track* linkedTrack = chunk.getLinkedTrack()) {
        // A course that the generator did not make (the scene's start track):
        // its lanes go on into the entry track's, lane by lane.
        startTrack = linkedTrack;
        // The start track gets no connector yet; it is made after the entities below.
        linkedTrack->setSuccessorWithColorOverride(entry->mTrack, 0, 0);
    } else {
        Kit::Utils::warning() << "TrackGenerator: chunk " << chunk.getId()
                              << " follows no track; its course starts unconnected" << std::endl;
    }

    // 9. The links inside the subchunks.
    for (const auto& subchunk : subchunks)
        for (GeneratorTrack* track : subchunk)
            for (const auto& link : track->mSuccessors)
                track->connect(chunk, link.target, static_cast<std::uint32_t>(link.fromLane),
                               static_cast<std::uint32_t>(link.toLane), level);

    // 10. Where the next chunk continues.
    GeneratorTrack* last = subchunks.back().back();
    chunk.setLastTrack(last->mTrack);
    // generated gives up ownership, so the track outlives it; the next chunk's fillChunk or
    // releaseLastGeneratorTrack frees it.
    chunk.setLastGenTrack(generated.releaseTrack(last).release());

    // 11. Entities.
    if (!entities && !startTrack)
        return false;
    generateEntities(chunk);

    // The start track ends at the chunk's origin, while the first subchunk only
    // starts at the first partition point: a connector spans the gap. It is made
    // after the entity generation, so it gets no items and leaves every other
    // track's place in the track order (and so its entity seed) as it would be
    // without it. The lane colours it passes on are those already given.
    if (startTrack) {
        if (auto end = GeneratorTrack::describeEnd(*startTrack))
            end->connectOverBorders(chunk, entry);
    }
    return true;
}

void TrackGenerator::generateEntities(Chunk& chunk)
{
    const GeneratorConfiguration& config = mConfiguration;
    // Nothing happens until setEntityGeneration has installed a step; the entity seed is the same
    // chunk seed rand was seeded with.
    if (const auto& generation = entityGeneration())
        generation(chunk, static_cast<unsigned int>(config.mDifficulty), config.mLevel,
                   chunkSeed(chunk.getId(), config.mSeed));
}
