#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// One corkscrew track about the vertical axis through the subchunk's middle,
// climbing with level lanes; one random draw picks the number of turns. Needs
// more than 100 units of climb, more than 20 sideways, and a level above 1.
class HelixPolicy
{
public:
    virtual ~HelixPolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
