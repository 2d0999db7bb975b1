#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// Every lane crosses sideways on a one-lane track of its own to a randomly chosen
// lane position (one random draw per lane), so the lane colours after it are
// permuted. Needs a level above 0.
class ShufflePolicy
{
public:
    virtual ~ShufflePolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
