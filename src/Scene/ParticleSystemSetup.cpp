/*
 * Lists the default looks of the scene's particle systems. Each system's place in the returned
 * vector is the index the header assigns to it.
 */
#include "Scene/ParticleSystemSetup.h"

namespace {

ParticleSystemSetup withPicture(const std::string& picture)
{
    ParticleSystemSetup setup;
    setup.picture = picture;
    return setup;
}

} // namespace

std::vector<ParticleSystemSetup> ParticleSystemSetup::worldSpace()
{
    ParticleSystemSetup trails;
    trails.colorType = 1;
    trails.color = glm::vec3(1.0f, 0.3f, 0.7f);
    // Slots 0 and 1 keep every default. Slot 3 switches to colour mode 1 with a pink colour and
    // keeps the default picture.
    return {ParticleSystemSetup(), ParticleSystemSetup(), withPicture("particleStarSmileSoft.png"), trails,
            withPicture("particleStarSadSoft.png")};
}

std::vector<ParticleSystemSetup> ParticleSystemSetup::cameraSpace()
{
    return {withPicture("triangleShape.png"), withPicture("particle1.png"), withPicture("particle1.png")};
}
