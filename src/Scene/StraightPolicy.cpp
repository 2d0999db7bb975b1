/*
 * Lays one straight track from the subchunk's start to its end; any configuration is eligible.
 */
#include "Scene/StraightPolicy.h"

#include "Scene/TrackTypes.h"

void StraightPolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                    GeneratorTrackList& out)
{
    // Each row blends from and to, so the five points sit evenly over the middle two thirds:
    // from.x = 0, to.x = 600 gives x = 100, 200, 300, 400, 500.
    static constexpr float weights[5][2] = {
        {5.0f / 6.0f, 1.0f / 6.0f}, {2.0f / 3.0f, 1.0f / 3.0f}, {0.5f, 0.5f},
        {1.0f / 3.0f, 2.0f / 3.0f}, {1.0f / 6.0f, 5.0f / 6.0f},
    };
    auto track = GeneratorTrack::create(laneCount, TrackTypes::Straight);
    for (const auto& w : weights)
        track->mControlPoints.push_back({from * w[0] + to * w[1], glm::vec3(0.0f, 1.0f, 0.0f)});
    out.push_back(std::move(track));
}

bool StraightPolicy::isEligible(const GeneratorConfiguration&, const glm::vec3&, const glm::vec3&)
{
    return true;
}
