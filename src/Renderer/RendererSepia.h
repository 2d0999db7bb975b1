#pragma once

#include "Renderer/SimplePass.h"

// Tints the frame in sepia (shown at game over): one draw of the program
// "PostSepia" (sampler "uSamplerColor", output "fFragData0") into a free pool
// texture, which then becomes slot 0. Until the first wiring it draws into
// "DeferredTexture0".
class RendererSepia : public SimplePass
{
public:
    RendererSepia();

    // Nothing to build beyond what the constructor made; kept for the passes'
    // common shape.
    void createRenderObjects() {}
};
