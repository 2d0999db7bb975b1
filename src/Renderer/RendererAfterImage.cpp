/*
 * Implements the after-image trail with two history textures written in turn. initialize builds
 * one copy program and, for each index k, a framebuffer writing history 1 - k and a blend program
 * reading history k. render blends into the other texture and flips mHistoryIndex; clearTextures
 * copies the colour input into both. updateTextures reseeds only when the node's switch changed,
 * and restartTrail defers the same reseed to the next render.
 */
#include "Renderer/RendererAfterImage.h"

#include "GPUProfiler.h"
#include "Kit/Utils/Log.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"

using namespace Kit::OpenGL;

namespace {
const char* const kHistoryNames[2] = {"DeferredTextureAfterImage0", "DeferredTextureAfterImage1"};
}

RendererAfterImage::RendererAfterImage()
    : mSamplerColor(std::make_shared<UniformTexture>()), mIntensity(std::make_shared<Uniform1f>(0.9f))
{
    initialize();
}

RendererAfterImage::~RendererAfterImage() = default;

void RendererAfterImage::initialize()
{
    for (int k = 0; k < 2; ++k) {
        // A missing history texture leaves its slot null, and render then returns early on every
        // frame.
        mHistory[k] = TextureSet::Registry::the()->query(kHistoryNames[k]);
        if (!mHistory[k])
            Kit::Utils::error() << "AfterImage: no texture \"" << kHistoryNames[k]
                                << "\" in the registry; the pass passes the colour through" << std::endl;
    }
    mCopyProgram = PassProgram::build("ToScreen", mQuad, nullptr, {{"uSamplerColor", mSamplerColor}});
    for (int k = 0; k < 2; ++k) {
        mFrameBuffers[k] = std::make_shared<FrameBufferObject>();
        // Framebuffer k writes the texture that blend program k does not read, so no draw samples
        // its own target.
        if (mHistory[1 - k])
            mFrameBuffers[k]->attachColorTexture("fFragData0", mHistory[1 - k]);
        mBlendPrograms[k] = PassProgram::build(
            "PostAfterImage", mQuad, mFrameBuffers[k]->getAttachmentLocations(),
            {{"uSamplerAfterImage", std::make_shared<UniformTexture>(mHistory[k])}, {"uSamplerColor", mSamplerColor}},
            {{"uIntensity", mIntensity}});
    }
    PassProgram::sayWhenBroken(mCopyProgram, "AfterImage", "ToScreen");
    PassProgram::sayWhenBroken(mBlendPrograms[0], "AfterImage", "PostAfterImage");
}

void RendererAfterImage::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("AfterImage");
    const std::shared_ptr<Texture>& input = set->mTextures[TextureSet::eColor];
    if (!input || !mHistory[0] || !mHistory[1] ||
        !PassProgram::allWork(mCopyProgram, mBlendPrograms[0], mBlendPrograms[1])) {
        if (!input && !mWarnedEmptyInput)
            Kit::Utils::warning() << "AfterImage::render: no colour image in the texture set, nothing drawn"
                                  << std::endl;
        // The flag is sticky, so the empty-input warning appears once; the other early returns
        // (missing history, broken program) log nothing here.
        mWarnedEmptyInput = mWarnedEmptyInput || !input;
        return;
    }
    mSamplerColor->setValue(input);
    if (mRestartPending) {
        mRestartPending = false;
        // The reseed runs after mSamplerColor holds this frame's input, so the trail restarts from
        // that input and not from an older texture.
        clearTextures();
    }
    const int k = mHistoryIndex;
    mFrameBuffers[k]->bind();
    mBlendPrograms[k]->use();
    drawQuad();
    // Example: with k = 0 the blend reads history 0 and writes history 1; the index becomes 1, and
    // history 1 goes out as slot 0 and slot 5 and is read on the next frame.
    mHistoryIndex = (k + 1) % 2;
    set->mTextures[TextureSet::eColor] = mHistory[mHistoryIndex];
    set->mTextures[TextureSet::eAfterImage] = mHistory[mHistoryIndex];
}

void RendererAfterImage::updateTextures(std::shared_ptr<TextureSet> set)
{
    if (!mEnabledChanged)
        return;
    if (set->mTextures[TextureSet::eColor])
        mSamplerColor->setValue(set->mTextures[TextureSet::eColor]);
    clearTextures();
    mEnabledChanged = false;
}

void RendererAfterImage::clearTextures()
{
    const std::shared_ptr<Texture>& colour = mSamplerColor->getValue();
    if (!colour) {
        Kit::Utils::warning() << "AfterImage::clearTextures: no colour image rendered yet, the trail is left as it is"
                              << std::endl;
        return;
    }
    if (colour == mHistory[0] || colour == mHistory[1]) {
        // The last input was the trail itself (a chain that fed the pass its own
        // output): copying it onto itself would read and write one texture.
        Kit::Utils::warning() << "AfterImage::clearTextures: the colour input is a history texture, trail left as it is"
                              << std::endl;
        return;
    }
    mCopyProgram->use();
    for (int k = 0; k < 2; ++k) {
        mFrameBuffers[k]->bind();
        drawQuad();
    }
}
