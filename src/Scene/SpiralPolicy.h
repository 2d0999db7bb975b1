#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// Four groups of lanes wind about the centre line like the inside of a tube while
// a fifth runs straight down the middle; the outer groups change sides. One random
// draw picks the turning speed. Needs a level above 2.
class SpiralPolicy
{
public:
    virtual ~SpiralPolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
