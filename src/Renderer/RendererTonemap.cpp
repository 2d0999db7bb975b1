/*
 * Tonemaps slot 0 in two stages each frame. First, computeMaxLum reduces the colour to one maximum
 * luminance by repeated half-size draws between two framebuffers, reads that value back and steps
 * the cap towards it; then render draws the mapped colour into its target. updateTextures takes a
 * new target and sizes the luminance textures to the scene's frame, and computeMaxLum also grows
 * them when the frame outgrew them. The uniforms are shared objects handed to the programs at
 * build time, so setting a value here changes what the next draw uses.
 */
#include "Renderer/RendererTonemap.h"

#include "GPUProfiler.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/Utils/Log.h"
#include "Renderer/FrameSize.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"

#include <cmath>

using namespace Kit::OpenGL;

namespace {
// The share of the old cap kept each frame; the new maximum gets the remaining 1 - 0.99 = 0.01.
constexpr float kSmoothing = 0.99f;

int half(int size)
{
    // Rounds up, so an odd size keeps its last column: half(5) = 3 and half(1) = 1, which means
    // repeated halving never reaches zero.
    return (size + 1) / 2;
}
} // namespace

// The cap starts at 1, colour-to-luminance is off and the source size is 1x1 until computeMaxLum
// sets them; the weights 0.30, 0.59 and 0.11 for red, green and blue sum to 1, and alpha is
// ignored.
RendererTonemap::RendererTonemap()
    : mSamplerColor(std::make_shared<UniformTexture>()), mSamplerReduction(std::make_shared<UniformTexture>()),
      mColorWeight(std::make_shared<Uniform4f>(glm::vec4(0.30f, 0.59f, 0.11f, 0.0f))),
      mExposure(std::make_shared<Uniform1f>(1.0f)), mLumCap(std::make_shared<Uniform1f>(1.0f)),
      mColorToLum(std::make_shared<Uniform1f>(0.0f)), mSourceSize(std::make_shared<Uniform2f>(glm::vec2(1.0f)))
{
    createRenderObjects();
}

RendererTonemap::~RendererTonemap() = default;

void RendererTonemap::createRenderObjects()
{
    TextureControl luminance;
    luminance.size(256, 256)
        .internalFormat(GL_R16F)
        .target(GL_TEXTURE_RECTANGLE)
        .format(GL_RGBA)
        .type(GL_FLOAT)
        .minFilter(GL_NEAREST)
        .magFilter(GL_NEAREST);
    // The luminance textures are fetched from the registry by name with this description. The
    // target is only looked up and may be null, in which case the framebuffer has no output until
    // updateTextures or render supplies one.
    auto registry = TextureSet::Registry::the();
    mLumTextures[0] = registry->get("LumTexture0", luminance);
    mLumTextures[1] = registry->get("LumTexture1", luminance);
    mTarget = registry->query("DeferredTexture4");

    mFrameBuffer = std::make_shared<FrameBufferObject>();
    if (mTarget)
        mFrameBuffer->attachColorTexture("fFragData0", mTarget);
    // Each framebuffer holds one luminance texture, so the reduction can read one texture while it
    // writes the other.
    for (int i = 0; i < 2; ++i) {
        mReductionFrameBuffers[i] = std::make_shared<FrameBufferObject>();
        if (mLumTextures[i])
            mReductionFrameBuffers[i]->attachColorTexture("fFragData0", mLumTextures[i]);
    }
    mTonemapProgram =
        PassProgram::build("PostTonemapping", mQuad, mFrameBuffer->getAttachmentLocations(),
                           {{"uSamplerColor", mSamplerColor}}, {{"uLumCap", mLumCap}, {"uExposure", mExposure}});
    // Output locations are taken from the first framebuffer of the pair; both have the single
    // output "fFragData0", so they fit the second one too.
    mReductionProgram = PassProgram::build(
        "MaxLumComputation", mQuad, mReductionFrameBuffers[0]->getAttachmentLocations(),
        {{"uSamplerColor", mSamplerReduction}},
        {{"uColorWeight", mColorWeight}, {"uColorToLum", mColorToLum}, {"uSourceSize", mSourceSize}});
    PassProgram::sayWhenBroken(mTonemapProgram, "Tonemap", "PostTonemapping");
    PassProgram::sayWhenBroken(mReductionProgram, "Tonemap", "MaxLumComputation",
                               "the luminance cap stays where it is");
    // Doubling here and halving in resizeLumTextures gives 256 x 256 again, so this step only
    // attaches and clears the fresh textures.
    for (const auto& texture : mLumTextures)
        if (texture)
            resizeLumTextures(texture->getWidth() * 2, texture->getHeight() * 2);
}

int RendererTonemap::halvingCount(int width, int height)
{
    // Counts the powers of two below the larger side. For 1920x1080 this gives 11, since 2^11 =
    // 2048 is the first power not below 1920; for 1x1 it gives 0. The limit of 30 keeps the shift
    // within an int.
    const int largest = std::max(width, height);
    int count = 0;
    while ((1 << count) < largest && count < 30)
        ++count;
    return count;
}

void RendererTonemap::resizeLumTextures(int width, int height)
{
    for (int i = 0; i < 2; ++i) {
        if (!mLumTextures[i])
            continue;
        mLumTextures[i]->resize(half(width), half(height));
        // Fresh storage holds anything; a stray texel must never become the maximum.
        mReductionFrameBuffers[i]->attachColorTexture("fFragData0", mLumTextures[i]);
        mReductionFrameBuffers[i]->bind();
        const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, zero);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RendererTonemap::updateTextures(std::shared_ptr<TextureSet> set)
{
    std::shared_ptr<Texture> target = set->getFreeFullscreenTexture();
    if (target) {
        mTarget = std::move(target);
        mFrameBuffer->attachColorTexture("fFragData0", mTarget);
    } else {
        Kit::Utils::warning() << "Tonemap::updateTextures: no free target, the pass keeps its previous one"
                              << std::endl;
    }
    // The size comes from the scene; the flag lets a missing scene be reported through this pass's
    // own flag.
    const FrameSize size = FrameSize::of(mScene, "Tonemap", mWarnedNoScene);
    resizeLumTextures(size.width, size.height);
}

void RendererTonemap::computeMaxLum(const std::shared_ptr<TextureSet>& set)
{
    const FrameSize size = FrameSize::of(mScene, "Tonemap", mWarnedNoScene);
    // Without both luminance textures or a working reduction program nothing is drawn, and the cap
    // and the last maximum keep their values.
    if (!mLumTextures[0] || !mLumTextures[1] || !PassProgram::works(mReductionProgram))
        return;
    // The textures only ever grow here; larger textures still work because each draw's viewport
    // limits it to the lower-left part.
    if (mLumTextures[0]->getWidth() < half(size.width) || mLumTextures[0]->getHeight() < half(size.height))
        resizeLumTextures(size.width, size.height); // the frame grew without a wiring

    // The first draw turns the colour into luminance at half the frame size in LumTexture0; for
    // example, 1920x1080 gives 960x540.
    mSamplerReduction->setValue(set->mTextures[TextureSet::eColor]);
    mColorToLum->setValue(1.0f);
    mSourceSize->setValue(glm::vec2(size.width, size.height));
    mReductionFrameBuffers[0]->bind();
    mReductionProgram->use();
    int width = half(size.width), height = half(size.height);
    glViewport(0, 0, width, height);
    drawQuad();

    // Later draws already read luminance, so the conversion is switched off.
    mColorToLum->setValue(0.0f);
    const int passes = halvingCount(size.width, size.height);
    // Draw i reads texture (i-1)%2 and writes texture i%2, so draw 1 goes from LumTexture0 into
    // LumTexture1 and draw 2 goes back. The source size is the previous level's size, for example
    // 960x540 and then 480x270.
    for (int i = 1; i <= passes; ++i) {
        mSamplerReduction->setValue(mLumTextures[(i - 1) % 2]);
        mSourceSize->setValue(glm::vec2(width, height));
        mReductionFrameBuffers[i % 2]->bind();
        mReductionProgram->use();
        width = half(width);
        height = half(height);
        glViewport(0, 0, width, height);
        drawQuad();
    }
    // Restores the full-frame viewport for the tonemapping draw and for the passes after it.
    glViewport(0, 0, size.width, size.height);

    // The last draw wrote to texture passes % 2: with 11 passes that is LumTexture1, and with 0
    // passes it is LumTexture0 from the first draw. Its lower-left texel holds the maximum.
    mReductionFrameBuffers[passes % 2]->bind();
    GLfloat pixel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Reading the value back into client memory makes the CPU wait until the reduction draws have
    // finished.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    mLastMaximum = pixel[0];
    if (!std::isfinite(mLastMaximum)) {
        if (!mWarnedNotFinite)
            Kit::Utils::warning() << "Tonemap: the frame's largest luminance is not a finite number; the cap stays "
                                  << mLumCap->getValue() << std::endl;
        mWarnedNotFinite = true;
        return;
    }
    // The step is computed in double and then narrowed to float; with a cap of 1 and a maximum of
    // 5 the new cap is 0.99*1 + 0.01*5 = 1.04.
    const double cap = double(kSmoothing) * double(mLumCap->getValue()) +
                       (1.0 - double(kSmoothing)) * double(mLastMaximum);
    mLumCap->setValue(float(cap));
}

void RendererTonemap::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("Tonemap");
    const std::shared_ptr<Texture>& input = set->mTextures[TextureSet::eColor];
    if (!input) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "Tonemap::render: no colour image in the texture set, nothing drawn" << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    if (!PassProgram::works(mTonemapProgram))
        return; // the input stays the image the next pass reads
    // A null target (none found in the registry at start) or a target equal to the input is
    // replaced by a free pool texture; when none is free nothing is drawn and slot 0 keeps the
    // input.
    if (!mTarget || mTarget == input) {
        Kit::Utils::warning() << "Tonemap::render: the target is the image to read, taking a free one" << std::endl;
        std::shared_ptr<Texture> target = set->getFreeFullscreenTexture();
        if (!target)
            return;
        mTarget = std::move(target);
        mFrameBuffer->attachColorTexture("fFragData0", mTarget);
    }
    mSamplerColor->setValue(input);
    // The cap is stepped before the tonemapping draw, so this frame already uses the new cap. The
    // output framebuffer is bound afterwards because the reduction binds its own framebuffers.
    computeMaxLum(set);
    mFrameBuffer->bind();
    mTonemapProgram->use();
    drawQuad();
    set->mTextures[TextureSet::eColor] = mTarget;
}
