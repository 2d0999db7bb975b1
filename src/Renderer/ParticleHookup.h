#pragma once

// Puts the GPU particle systems into the game scene's start-up: the scene
// builds the shared particle part and then its eight systems through these.
class ParticleHookup
{
public:
    static void install();
};
