/*
 * A SimplePass whose only per-frame work is prepare: the shared uCtr uniform takes the current
 * angle, then the angle steps on.
 */
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RenderRandom.h"

#include <cmath>

namespace {
std::shared_ptr<Kit::OpenGL::Uniform1f> makeCtr()
{
    return std::make_shared<Kit::OpenGL::Uniform1f>(0.0f);
}
} // namespace

RendererHueTurn::RendererHueTurn() : RendererHueTurn(makeCtr()) {}

RendererHueTurn::RendererHueTurn(std::shared_ptr<Kit::OpenGL::Uniform1f> ctr)
    : SimplePass({.program = "PostHueTurn",
                  .output = "fFragData0",
                  .sampler = "uSamplerColor",
                  .initialTarget = "DeferredTexture0",
                  .profileScope = "HueTurn",
                  .uniforms = {{"uCtr", ctr}}}),
      mUniformCtr(std::move(ctr))
{
}

void RendererHueTurn::setAngle(float degrees)
{
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    mAngle = std::fmod(degrees, 360.0f);
    if (mAngle < 0.0f)
        mAngle += 360.0f;
}

void RendererHueTurn::prepare(float seconds)
{
    mUniformCtr->setValue(mAngle);
    const float fraction = static_cast<float>(RenderRandom::next()) * 0x1p-31f;
    // With dt = 0.02 s and r = 2^30, the step is 0.02 x 600 x 0.5 = 6 degrees.
    mAngle = mAngle + (seconds * 600.0f) * fraction;
    if (mAngle >= 360.0f)
        mAngle -= 360.0f;
}
