#pragma once

class RendererGame;

// The game renderer's particle pass, part of the G-buffer pass: every
// world-space system with the camera's view, then every camera-space system
// (among them the ship's exhaust, which the player drawing emits) with the
// identity, additively and without depth writes. `install` puts it into the
// renderer's draw hooks.
class RendererGameParticles
{
public:
    static void install(RendererGame& renderer);

    static void renderParticles(RendererGame& renderer, float seconds);
};
