/*
 * Builds one loop track between two points and decides whether a subchunk may hold one. Six
 * control points circle the midpoint while their up vectors turn through +y, -x, -y, +x and back
 * to +y, so the ride goes upside down at the top. Meanwhile z advances in sixths of the span, so
 * the loop drifts sideways as it turns.
 */
#include "Scene/LoopPolicy.h"

#include "Scene/TrackTypes.h"

#include <cstdlib>

void LoopPolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                GeneratorTrackList& out)
{
    const glm::vec3 m = (from + to) * 0.5f;
    const glm::vec3 d = to - from;
    // The loop's width is 0.75 of the x span; the side points lie t / 2 to either side of m.x.
    const float t = 0.75f * d.x;
    auto track = GeneratorTrack::create(laneCount, TrackTypes::Loop);
    auto& points = track->mControlPoints;
    points.push_back({{m.x, m.y - 25.0f, m.z - d.z / 2.0f}, {0.0f, 1.0f, 0.0f}});
    points.push_back({{m.x + t / 2.0f, m.y, m.z - d.z / 3.0f}, {-1.0f, 0.0f, 0.0f}});
    points.push_back({{m.x, m.y + 50.0f, m.z - d.z / 6.0f}, {0.0f, -1.0f, 0.0f}});
    points.push_back({{m.x - t / 2.0f, m.y, m.z + d.z / 6.0f}, {1.0f, 0.0f, 0.0f}});
    points.push_back({{m.x, m.y - 50.0f, m.z + d.z / 3.0f}, {0.0f, 1.0f, 0.0f}});
    // The last point lies halfway between the bottom of the loop and to. The track therefore stops
    // short of to and leaves the remainder to the connector.
    points.push_back({{(m.x + to.x) / 2.0f, (m.y - 50.0f + to.y) / 2.0f, (m.z + d.z / 3.0f + to.z) / 2.0f},
                      {0.0f, 1.0f, 0.0f}});
    out.push_back(std::move(track));
}

bool LoopPolicy::isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                            const glm::vec3& to)
{
    // The z difference is truncated before abs, so 48.9 counts as 48 and fails the test.
    return std::abs(static_cast<int>(from.z - to.z)) > 48 && configuration.mLevel != 0;
}
