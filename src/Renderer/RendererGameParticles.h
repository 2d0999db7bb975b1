#pragma once

class RendererGame;

// The game renderer's particle draws: the particle pass of the G-buffer pass
// (every world-space system with the camera's view, then every camera-space
// system with the identity, additively and without depth writes) and the
// ship's exhaust, emitted into camera-space systems 1 and 2 at a wall-clock
// pace. `install` puts them into the renderer's draw hooks.
class RendererGameParticles
{
public:
    static void install(RendererGame& renderer);

    static void renderParticles(RendererGame& renderer, float seconds);
};
