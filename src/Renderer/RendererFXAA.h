#pragma once

#include "Renderer/SimplePass.h"

// Smooths the edges of the finished image: one draw of the program "FXAA"
// (sampler "uSamplerInput", output "fOut") into a free pool texture, which then
// becomes slot 0. Until the first wiring it draws into "DeferredTexture3".
class RendererFXAA : public SimplePass
{
public:
    RendererFXAA();
};
