#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

// How one of the scene's particle systems looks: its capacity, colour mode
// (0 plain, 1 one uniform colour), colour and picture.
struct ParticleSystemSetup
{
    int maxParticles = 10000;
    int colorType = 0;
    glm::vec3 color{-1.0f, -1.0f, -1.0f};
    std::string picture = "particle2.png";

    // The five world-space systems, by index: 0 rocket impacts, 1 unused,
    // 2 and 4 the ship's collision bursts, 3 rocket trails.
    static std::vector<ParticleSystemSetup> worldSpace();
    // The three camera-space systems: 0 the combo burst, 1 and 2 the engine jets.
    static std::vector<ParticleSystemSetup> cameraSpace();
};
