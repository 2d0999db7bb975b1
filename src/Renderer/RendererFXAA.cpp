/*
 * Sets up the FXAA pass as a SimplePass, giving it its program, output, sampler, first target and
 * profile scope.
 */
#include "Renderer/RendererFXAA.h"

RendererFXAA::RendererFXAA()
    : SimplePass({.program = "FXAA",
                  .output = "fOut",
                  .sampler = "uSamplerInput",
                  .initialTarget = "DeferredTexture3",
                  .profileScope = "FXAA"})
{
}
