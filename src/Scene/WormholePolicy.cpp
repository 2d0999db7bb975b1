/*
 * Builds one wormhole track of the given lane count with two control points, at from and at to,
 * each facing world up, and appends it to out; every configuration is eligible.
 */
#include "Scene/WormholePolicy.h"

#include "Scene/TrackTypes.h"

void WormholePolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                    GeneratorTrackList& out)
{
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    auto track = GeneratorTrack::create(laneCount, TrackTypes::Wormhole);
    track->mControlPoints.push_back({from, up});
    track->mControlPoints.push_back({to, up});
    out.push_back(std::move(track));
}

bool WormholePolicy::isEligible(const GeneratorConfiguration&, const glm::vec3&, const glm::vec3&)
{
    return true;
}
