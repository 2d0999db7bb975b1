#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/GeneratorTrack.h"

// Puts seven points between every two control points and turns the up vector
// a quarter turn further about the direction of travel at each of them.
class TwistPolicy
{
public:
    virtual ~TwistPolicy() = default;

    static void modifyTrack(GeneratorTrack& track, const GeneratorConfiguration& configuration);
};
