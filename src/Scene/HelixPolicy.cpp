/*
 * Builds one corkscrew track between two points and decides whether a subchunk may hold one.
 * generateTracks works out the midpoint, the span and the signs of the climb and of the sideways
 * drift, then draws one random number for the turn count. It appends a single GeneratorTrack with
 * four control points per turn and one closing point. isEligible gates the choice on the climb,
 * the sideways span and the level.
 */
#include "Scene/HelixPolicy.h"

#include "Kit/Utils/Log.h"
#include "Scene/TrackTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

void HelixPolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                 GeneratorTrackList& out)
{
    const glm::vec3 m = (from + to) * 0.5f;
    const glm::vec3 d = to - from;
    const float sz = to.z >= from.z ? 1.0f : -1.0f;
    const float sy = to.y >= from.y ? 1.0f : -1.0f;
    // The helix width is 0.4 of the x span: for d.x = 500, g = 200, so the points swing 100 to
    // each side of m.x, and 100 to each side of m.z.
    const float g = static_cast<float>(0.4 * static_cast<double>(d.x));
    // The count of whole 50-unit steps in the climb, made positive by sy. For d.y = 230, q =
    // floor(4.6) = 4, so c is drawn from 0..3 and the helix makes 1 to 4 turns.
    const auto q = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(d.y / 50.0f * sy)));
    const auto r = static_cast<std::uint32_t>(std::rand());
    std::uint32_t c = 0;
    if (q == 0)
        Kit::Utils::warning() << "HelixPolicy: a climb of " << d.y << " is too low for a turn; making one" << std::endl;
    else
        c = r % q;
    // The rise per quarter turn, since c + 1 turns take four points each. For d.y = 230 and c = 1,
    // h = 230 / 8 = 28.75.
    const float h = d.y / static_cast<float>(4 * (c + 1));
    const glm::vec3 up(0.0f, 1.0f, 0.0f);

    auto track = GeneratorTrack::create(laneCount, TrackTypes::Helix);
    auto& points = track->mControlPoints;
    for (std::uint32_t i = 0; i <= c; ++i) {
        const float base = static_cast<float>(4 * i);
        // For i = 0 the first point sits at m.y - d.y / 2, the height of from, and the quarters
        // then go round -z, +x, +z, -x.
        points.push_back({{m.x, base * h - d.y / 2.0f + m.y, m.z - sz * g / 2.0f}, up});
        points.push_back({{m.x + g / 2.0f, (base + 1.0f) * h - d.y / 2.0f + m.y, m.z}, up});
        points.push_back({{m.x, (base + 2.0f) * h - d.y / 2.0f + m.y, m.z + sz * g / 2.0f}, up});
        points.push_back({{m.x - g / 2.0f, (base + 3.0f) * h - d.y / 2.0f + m.y, m.z}, up});
    }
    // The closing point is at the height of to and sits above each turn's first point, so the last
    // turn is completed.
    points.push_back({{m.x, m.y + d.y / 2.0f, m.z - sz * g / 2.0f}, up});
    // The stored size carries the sign of the z direction.
    track->mHelixSize = sz * g;
    out.push_back(std::move(track));
}

bool HelixPolicy::isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                             const glm::vec3& to)
{
    // The casts truncate toward zero before the test: a climb of 100.9 becomes 100 and does not
    // qualify.
    return std::abs(static_cast<int>(to.y - from.y)) > 100 && std::abs(static_cast<int>(to.z - from.z)) > 20
           && configuration.mLevel > 1;
}
