/*
 * Runs the blur through SimplePass, adding velocity and depth samplers and a strength that follows
 * the frame time. render refreshes the velocity sampler from slot 3 and saves the current
 * multiplier as the base. prepare writes the frame size and the base scaled to the frame time into
 * the uniforms. After SimplePass::render, render writes the base back, so between renders the
 * uniform and getMultiplier hold the unscaled value.
 */
#include "Renderer/RendererMotionBlur.h"

#include "Kit/Utils/Log.h"
#include "Renderer/FrameSize.h"
#include "Renderer/TextureSet.h"
#include "Scene/Scene.h"

using namespace Kit::OpenGL;

// Delegating lets the same uniform objects sit both in the pass's uniform lists and in the members
// that update them.
RendererMotionBlur::RendererMotionBlur() : RendererMotionBlur(Values{}) {}

RendererMotionBlur::RendererMotionBlur(const Values& values)
    : SimplePass({.program = "PostMotionBlur",
                  .output = "fFragData0",
                  .sampler = "uSamplerColor",
                  .initialTarget = "DeferredTexture0",
                  .profileScope = "MotionBlur",
                  .uniforms = {{"uMultiplier", values.multiplier},
                               {"uCameraHeight", values.height},
                               {"uCameraWidth", values.width}},
                  .moreSamplers = {{"uSamplerVelocity", values.velocity},
                                   {"uSamplerDepth", std::make_shared<UniformTexture>(
                                                         TextureSet::Registry::the()->query("DepthBuffer"))}}}),
      mSamplerVelocity(values.velocity), mCameraHeight(values.height), mCameraWidth(values.width),
      mMultiplier(values.multiplier)
{
}

void RendererMotionBlur::setScene(std::shared_ptr<Scene> scene)
{
    mScene = std::move(scene);
    // A null scene keeps the previous frame size.
    if (!mScene)
        return;
    const FrameSize size = FrameSize::of(mScene, "MotionBlur", mWarnedNoScene);
    mCameraHeight->setValue(float(size.height));
    mCameraWidth->setValue(float(size.width));
}

float RendererMotionBlur::scaledMultiplier(float base, float seconds)
{
    const float milliseconds = seconds * 1000.0f;
    // The negated test also sends NaN to the base. With base 155, a 16.5 ms frame gives 310, 33 ms
    // gives 155 and 66 ms gives 77.5.
    if (!(milliseconds > 0.0f))
        return base;
    return float(double(base) * 33.0 / double(milliseconds));
}

void RendererMotionBlur::updateTextures(std::shared_ptr<TextureSet> set)
{
    mSamplerVelocity->setValue(set->mTextures[TextureSet::eVelocity]);
    SimplePass::updateTextures(set);
}

void RendererMotionBlur::render(std::shared_ptr<TextureSet> set, float seconds)
{
    // The velocity follows slot 3 like the colour follows slot 0, so a pass that
    // was never wired still reads the scene's velocity.
    if (set->mTextures[TextureSet::eVelocity])
        mSamplerVelocity->setValue(set->mTextures[TextureSet::eVelocity]);
    else if (!mWarnedNoVelocity) {
        Kit::Utils::warning() << "MotionBlur::render: no velocity image in the texture set, the frame stays sharp"
                              << std::endl;
        mWarnedNoVelocity = true;
    }
    // Saved so that prepare scales the unscaled value rather than one already scaled in an earlier
    // frame, and restored right after the draw.
    mBaseMultiplier = mMultiplier->getValue();
    SimplePass::render(set, seconds);
    mMultiplier->setValue(mBaseMultiplier);
}

void RendererMotionBlur::prepare(float seconds)
{
    const FrameSize size = FrameSize::of(mScene, "MotionBlur", mWarnedNoScene);
    mCameraHeight->setValue(float(size.height));
    mCameraWidth->setValue(float(size.width));
    // Without a velocity image the unit would read whatever texture it holds.
    mMultiplier->setValue(mSamplerVelocity->getValue() ? scaledMultiplier(mBaseMultiplier, seconds) : 0.0f);
}
