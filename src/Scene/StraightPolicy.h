#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// One straight track with five points over the middle two thirds of the subchunk;
// always eligible.
class StraightPolicy
{
public:
    virtual ~StraightPolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
