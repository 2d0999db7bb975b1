/*
 * Lays out a spiral section. A full-width entry track splits into a straight centre track and up
 * to four arm tracks that wind around it, and these merge into a full-width exit track. Each arm
 * gets q = n/5 lanes and the centre gets r = n - 4q, so six lanes give one per arm and two in the
 * centre. With fewer than five lanes every lane runs through the centre. The winding rate is drawn
 * with rand().
 */
#include "Scene/SpiralPolicy.h"

#include "Scene/TrackTypes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <cstdlib>

namespace {

// The rotation by degrees about the unit axis, by the right-hand rule, applied to v.
glm::vec3 rotated(const glm::vec3& v, float degrees, const glm::vec3& axis)
{
    return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis) * glm::vec4(v, 0.0f));
}

} // namespace

void SpiralPolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                  GeneratorTrackList& out)
{
    const unsigned int n = laneCount;
    const unsigned int q = n / 5;
    const unsigned int r = n - 4 * q;
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    const glm::vec3 f = glm::normalize(to - from);
    // e is world y with its component along the unit f removed, so it is perpendicular to f.
    const glm::vec3 e(-f.x * f.y, f.x * f.x + f.z * f.z, -f.y * f.z);

    auto in = GeneratorTrack::create(n, TrackTypes::Spiral);
    auto armA = GeneratorTrack::create(q, TrackTypes::Spiral);
    auto armB = GeneratorTrack::create(q, TrackTypes::Spiral);
    auto armD = GeneratorTrack::create(q, TrackTypes::Spiral);
    auto armE = GeneratorTrack::create(q, TrackTypes::Spiral);
    auto centre = GeneratorTrack::create(r, TrackTypes::Spiral);
    auto outTrack = GeneratorTrack::create(n, TrackTypes::Spiral);

    const glm::vec3 ps = from * (11.0f / 12.0f) + to * (1.0f / 12.0f);
    in->mControlPoints.push_back({(from + ps) / 2.0f, y});
    in->mControlPoints.push_back({ps, y});

    // step is 1, 3 or 5, so successive points turn 12, 36 or 60 degrees about f.
    const int step = 2 * (std::rand() % 3) + 1;

    int a = 0;
    // These are fifteen points, from 5/24 to 19/24 of the way. g falls to 0 at k = 12 and rises
    // again, so t goes 0, 1, 0. The radius rho grows from 12n/7 at the ends to 40n/7 in the
    // middle, which is about 10.3 and 34.3 units for six lanes.
    for (int k = 5; k <= 19; ++k) {
        const glm::vec3 p = to * (static_cast<float>(k) / 24.0f) + from * (static_cast<float>(24 - k) / 24.0f);
        const glm::vec3 v = glm::normalize(rotated(e, static_cast<float>(12 * a - 90), f));
        const glm::vec3 w = glm::normalize(rotated(v, 90.0f, f));
        const int g = std::abs(12 - k);
        const float t = static_cast<float>(7 - g) / 7.0f;
        const float rho = static_cast<float>(static_cast<std::uint32_t>(4 * n * static_cast<unsigned int>(10 - g))) / 7.0f;
        // The arms sit a quarter turn apart, at +v, +w, -v and -w. Each arm's up vector turns from
        // e at the ends to facing the axis in the middle.
        armA->mControlPoints.push_back({p + rho * v, glm::normalize((1.0f - t) * e - t * v)});
        armD->mControlPoints.push_back({p + rho * w, glm::normalize((1.0f - t) * e - t * w)});
        centre->mControlPoints.push_back({p, e});
        armB->mControlPoints.push_back({p - rho * v, glm::normalize((1.0f - t) * e + t * v)});
        armE->mControlPoints.push_back({p - rho * w, glm::normalize((1.0f - t) * e + t * w)});
        a += step;
    }

    const glm::vec3 pe = from * (1.0f / 12.0f) + to * (11.0f / 12.0f);
    outTrack->mControlPoints.push_back({pe, y});
    outTrack->mControlPoints.push_back({(pe + to) / 2.0f, y});

    const auto iq = static_cast<std::int32_t>(q);
    const auto ir = static_cast<std::int32_t>(r);
    // The lane blocks enter as A, D, centre, B, E and leave as E, B, centre, D, A. With six lanes,
    // lane 0 goes through A to exit lane 5, and lane 5 goes through E to exit lane 0.
    if (q > 0) {
        in->mSuccessors.push_back({armA.get(), 0, 0});
        in->mSuccessors.push_back({armD.get(), iq, 0});
    }
    in->mSuccessors.push_back({centre.get(), 2 * iq, 0});
    if (q > 0) {
        in->mSuccessors.push_back({armB.get(), 2 * iq + ir, 0});
        in->mSuccessors.push_back({armE.get(), 3 * iq + ir, 0});
        armE->mSuccessors.push_back({outTrack.get(), 0, 0});
        armB->mSuccessors.push_back({outTrack.get(), 0, iq});
    }
    centre->mSuccessors.push_back({outTrack.get(), 0, 2 * iq});
    if (q > 0) {
        armD->mSuccessors.push_back({outTrack.get(), 0, 2 * iq + ir});
        armA->mSuccessors.push_back({outTrack.get(), 0, 3 * iq + ir});
    }

    // With fewer than five lanes the arms would have no lanes at all; they are left out.
    out.push_back(std::move(in));
    if (q > 0)
        out.push_back(std::move(armA));
    if (q > 0)
        out.push_back(std::move(armD));
    out.push_back(std::move(centre));
    if (q > 0)
        out.push_back(std::move(armE));
    if (q > 0)
        out.push_back(std::move(armB));
    out.push_back(std::move(outTrack));
}

bool SpiralPolicy::isEligible(const GeneratorConfiguration& configuration, const glm::vec3&, const glm::vec3&)
{
    // Spirals come only from level 3 on.
    return configuration.mLevel > 2;
}
