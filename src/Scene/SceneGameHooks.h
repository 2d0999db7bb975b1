#pragma once

#include <functional>
#include <memory>

class ParticleEmitter;
class SceneGame;
struct ParticleSystemSetup;

// What the game scene's start-up asks of the layers above it, which the scene
// library does not link: the GPU particle systems and the combo manager's
// hand-over; and a say in the player controls. A hook left empty does nothing:
// the particle slot stays empty (and emitting into it is skipped), the
// keyboard and mouse controls stay in their slots.
struct SceneGameHooks
{
    // Prepares the particle systems' shared resources; runs once per start-up,
    // before the first system is made.
    std::function<void()> initParticleSystems;
    // Makes one particle system as the setup describes.
    std::function<std::unique_ptr<ParticleEmitter>(const ParticleSystemSetup&)> createParticleSystem;
    // Runs after the keyboard and mouse controls went into their slots, and
    // may replace them.
    std::function<void(SceneGame&)> createPlayerControls;
    // The scene has finished its start-up: the combo manager takes it over.
    std::function<void(SceneGame&)> sceneReady;
    // The scene is going away: whoever keeps a plain pointer to it lets go.
    std::function<void(SceneGame&)> sceneGone;
};
