/*
 * Everything the sepia pass adds is this SimplePass description, with no further uniforms or
 * samplers.
 */
#include "Renderer/RendererSepia.h"

RendererSepia::RendererSepia()
    : SimplePass({.program = "PostSepia",
                  .output = "fFragData0",
                  .sampler = "uSamplerColor",
                  .initialTarget = "DeferredTexture0",
                  .profileScope = "Sepia"})
{
}
