/*
 * Registers two callbacks on the game scene's hooks. One builds the shared particle part; the
 * other builds one ParticleSystem from a setup and copies its size, colour type and colour.
 */
#include "Renderer/ParticleHookup.h"

#include "Renderer/ParticleSystem.h"
#include "Scene/ParticleSystemSetup.h"
#include "Scene/SceneGame.h"
#include "Scene/SceneGameHooks.h"

void ParticleHookup::install()
{
    SceneGameHooks& hooks = SceneGame::hooks();
    hooks.initParticleSystems = [] { ParticleSystem::init(); };
    hooks.createParticleSystem = [](const ParticleSystemSetup& setup) -> std::unique_ptr<ParticleEmitter> {
        auto system = std::make_unique<ParticleSystem>(setup.maxParticles);
        system->mColorType = setup.colorType;
        system->mColor = setup.color;
        // The constructor already loads particle2.png for a usable system, so only a different
        // picture is loaded, and only when the system is usable.
        if (setup.picture != "particle2.png" && system->isUsable())
            system->mShapeTexture = ParticleSystem::loadPicture(setup.picture);
        return system;
    };
}
