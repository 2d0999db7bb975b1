#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

// One track straight from the subchunk's start to its end (the wormhole of a
// level chunk); always eligible.
class WormholePolicy
{
public:
    virtual ~WormholePolicy() = default;

    static void generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                               GeneratorTrackList& out);
    static bool isEligible(const GeneratorConfiguration& configuration, const glm::vec3& from,
                           const glm::vec3& to);
};
