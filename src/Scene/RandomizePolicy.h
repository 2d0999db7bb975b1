#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

// Moves every control point by a random offset whose amplitude grows with the
// difficulty (half of it, at most 30); three random draws per point.
class RandomizePolicy
{
public:
    virtual ~RandomizePolicy() = default;

    static void modifyTrack(GeneratorTrack& track, const GeneratorConfiguration& configuration);
    // The amplitude for a difficulty: difficulty / 2, at most 30 (0: no change).
    static int amplitude(int difficulty);
};
