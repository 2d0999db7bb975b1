#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// One track that climbs, runs upside down over the top and comes down again while
// drifting sideways. Needs the end points more than 48 apart sideways and a level
// above 0.
class LoopPolicy
{
public:
    virtual ~LoopPolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
