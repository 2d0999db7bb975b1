/*
 * Implements the common single-draw pass. The constructor builds the framebuffer and the program
 * from a Description, updateTextures swaps in a free pool target when the chain is wired, and
 * render checks the input, program and target before drawing slot 0 into the target and placing
 * that target in slot 0. Subclasses set per-frame uniform values through prepare, which render
 * calls just before the draw.
 */
#include "Renderer/SimplePass.h"

#include "GPUProfiler.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Renderer/TextureSet.h"

using namespace Kit::OpenGL;

SimplePass::SimplePass(const Description& description)
    : mSamplerColor(std::make_shared<UniformTexture>()), mOutput(description.output),
      mProfileScope(description.profileScope)
{
    // A null result is allowed here; render then takes a free target on its first call.
    mTarget = Kit::Resource::NameManager<Texture>::the()->query(description.initialTarget);
    mFrameBuffer = std::make_shared<FrameBufferObject>();
    if (mTarget)
        mFrameBuffer->attachColorTexture(mOutput, mTarget);
    else
        Kit::Utils::error() << mProfileScope << ": no texture \"" << description.initialTarget
                            << "\" in the registry; the pass draws once the render path is wired" << std::endl;
    // The colour sampler goes first so that it lands on unit 0, and moreSamplers follow on units
    // 1, 2 and so on.
    PassProgram::Samplers samplers = {{description.sampler, mSamplerColor}};
    samplers.insert(samplers.end(), description.moreSamplers.begin(), description.moreSamplers.end());
    mProgram = PassProgram::build(description.program, mQuad, mFrameBuffer->getAttachmentLocations(), samplers,
                                  description.uniforms);
    PassProgram::sayWhenBroken(mProgram, mProfileScope, description.program);
}

SimplePass::~SimplePass() = default;

void SimplePass::updateTextures(std::shared_ptr<TextureSet> set)
{
    std::shared_ptr<Texture> target = set->getFreeFullscreenTexture();
    if (!target) {
        Kit::Utils::warning() << mProfileScope << "::updateTextures: no free target, the pass keeps its previous one"
                              << std::endl;
        return;
    }
    mTarget = std::move(target);
    mFrameBuffer->attachColorTexture(mOutput, mTarget);
}

void SimplePass::render(std::shared_ptr<TextureSet> set, float seconds)
{
    GPUProfiler scope(mProfileScope);
    const std::shared_ptr<Texture>& input = set->mTextures[TextureSet::eColor];
    if (!input) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << mProfileScope << "::render: no colour image in the texture set, nothing drawn"
                                  << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    if (!PassProgram::works(mProgram))
        return; // the input stays the image the next pass reads
    if (!mTarget || mTarget == input) {
        Kit::Utils::warning() << mProfileScope << "::render: the target is the image to read, taking a free one"
                              << std::endl;
        updateTextures(set);
        // Checked again because updateTextures keeps the old target when none is free, and drawing
        // into the input would read and write the same texture.
        if (!mTarget || mTarget == input)
            return;
    }
    // prepare comes after every check, so it runs only on frames that are actually drawn.
    prepare(seconds);
    mSamplerColor->setValue(input);
    mFrameBuffer->bind();
    mProgram->use();
    drawQuad();
    set->mTextures[TextureSet::eColor] = mTarget;
}
