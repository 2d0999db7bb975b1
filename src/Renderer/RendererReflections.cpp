/*
 * Renders screen-space reflections in two draws. The reflections program marches at a reduced
 * quality scale into the intermediate texture, then the upsampling program combines that with the
 * colour image into a free pool texture, which becomes slot 0 while the normal slot is emptied.
 * Construction reads the quality and resolution settings and fixes a jittered table of march step
 * sizes. updateTextures wires the inputs, picks the output and resizes the intermediate on a
 * resolution change. render needs the GFX_Reflections setting, both programs and complete wiring,
 * and otherwise leaves the set unchanged.
 */
#include "Renderer/RendererReflections.h"

#include "GPUProfiler.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Renderer/FrameSize.h"
#include "Renderer/PassProgram.h"
#include "Renderer/RenderRandom.h"
#include "Renderer/TextureSet.h"
#include "Scene/Scene.h"
#include "Settings/Settings.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

using namespace Kit::OpenGL;

namespace {

// Debug markers for frame debuggers that understand them. Some drivers name
// the extension but refuse the call; markers then stop, and the error they
// raised is taken back so that it does not land on a later check.
void marker(const char* text)
{
    // Initialised once from the extension flag, and switched off for good after the first failed
    // call.
    static bool usable = GLEW_GREMEDY_string_marker;
    if (!usable)
        return;
    // Drains a pending error so that the check after the call sees only the marker's own error; an
    // earlier error is dropped by this.
    glGetError();
    glStringMarkerGREMEDY(0, text);
    usable = glGetError() == GL_NO_ERROR;
}

} // namespace

float RendererReflections::qualityScale(int quality)
{
    // 0 gives 0.5, 1 gives 0.75, and every other value, negatives included, gives full size.
    return quality == 0 ? 0.5f : quality == 1 ? 0.75f : 1.0f;
}

// For example, step size 3 at quality 0.5 gives trunc(1.5) = 1, and step size 1 at 0.5 gives
// trunc(0.5) = 0, which is raised to 1.
float RendererReflections::baseStep(int stepSize, float q)
{
    // Truncated like a pixel count, but never 0: a march that does not move
    // finds nothing and costs its whole step limit.
    return std::max(1.0f, std::trunc(float(stepSize) * q));
}

RendererReflections::RendererReflections()
    : mSamplerSource(std::make_shared<UniformTexture>()), mSamplerColor(std::make_shared<UniformTexture>()),
      mSamplerNormal(std::make_shared<UniformTexture>()), mSamplerDepth(std::make_shared<UniformTexture>()),
      mSamplerSky(std::make_shared<UniformTexture>()), mProjection(std::make_shared<UniformMatrix4f>()),
      mProjectionInverse(std::make_shared<UniformMatrix4f>()), mStepLimit(std::make_shared<Uniform1f>()),
      mScale(std::make_shared<Uniform1f>()), mScreenSize(std::make_shared<Uniform2f>()),
      mStepSizesUniform(std::make_shared<Uniform1fv>(kStepSizeCount)),
      mInvNormalMatrix(std::make_shared<UniformMatrix3f>())
{
    createRenderObjects();
}

RendererReflections::~RendererReflections() = default;

void RendererReflections::createRenderObjects()
{
    // The quality is read only here, so later changes to the setting do not reach this pass.
    mQuality = qualityScale(Settings<int>::the()->get("GFX_ReflectionQuality"));
    auto registry = TextureSet::Registry::the();
    mTarget = registry->query("DeferredTexture0");
    mWidth = Settings<unsigned int>::the()->get("GFX_ScreenWidth");
    mHeight = Settings<unsigned int>::the()->get("GFX_ScreenHeight");

    TextureControl intermediate;
    // Created at the full screen size. Only a later resolution change in updateTextures scales it
    // by the quality, and the viewport in render limits the drawn region either way. The max keeps
    // a zero setting from giving an empty texture.
    intermediate.size(GLsizei(std::max(1u, mWidth)), GLsizei(std::max(1u, mHeight)))
        .internalFormat(GL_RGBA16F)
        .target(GL_TEXTURE_RECTANGLE)
        .format(GL_RGBA)
        .type(GL_FLOAT)
        .minFilter(GL_LINEAR)
        .magFilter(GL_LINEAR);
    mIntermediate = registry->get("intermediate", intermediate);
    // Cleared with the current clear colour, so texels outside the drawn region start defined.
    clearIntermediate();

    mIntermediateFrameBuffer = std::make_shared<FrameBufferObject>();
    if (mIntermediate)
        mIntermediateFrameBuffer->attachColorTexture("fFragData0", mIntermediate);
    mOutputFrameBuffer = std::make_shared<FrameBufferObject>();
    if (mTarget)
        mOutputFrameBuffer->attachColorTexture("fFragData0", mTarget);

    mReflectionsProgram = PassProgram::build(
        "Reflections", mQuad, mIntermediateFrameBuffer->getAttachmentLocations(),
        {{"uSamplerEyeNormal", mSamplerNormal},
         {"uSamplerCurrentFrameDepth", mSamplerDepth},
         {"uSamplerCurrentFrameColor", mSamplerColor},
         {"uSamplerSky", mSamplerSky}},
        {{"uProjectionMatrix", mProjection},
         {"uProjectionMatrixInverse", mProjectionInverse},
         {"uMarchingStepLimit", mStepLimit},
         {"uScreenSize", mScreenSize},
         {"uMarchingStepSizeJittered", mStepSizesUniform},
         {"uInvNormalMat", mInvNormalMatrix}});
    mUpSamplingProgram = PassProgram::build(
        "UpSampling", mQuad, mOutputFrameBuffer->getAttachmentLocations(),
        {{"uSamplerCurrentFrameColor", mSamplerColor}, {"uSamplerSourceTexture", mSamplerSource}}, {{"uScale", mScale}});
    mScale->setValue(mQuality);
    PassProgram::sayWhenBroken(mReflectionsProgram, "Reflections", "Reflections");
    PassProgram::sayWhenBroken(mUpSamplingProgram, "Reflections", "UpSampling");

    const float s = baseStep(Settings<int>::the()->get("GFX_ReflectionsStepSize"), mQuality);
    // Each entry lies within a/2 of s. For s = 4, a = 0.4 and b = 0.2, so r = 0 gives 4.2 and r =
    // 99 gives 3.804.
    const float a = 0.1f * s;
    const float b = 0.5f * a;
    for (std::size_t i = 0; i < kStepSizeCount; ++i) {
        const int r = RenderRandom::next() % 100;
        mStepSizes.push_back(((float(r) / -100.0f) * a + b) + s);
    }
    mStepSizesUniform->setValues(mStepSizes);
}

void RendererReflections::clearIntermediate()
{
    if (!mIntermediate)
        return;
    FrameBufferObject clear;
    clear.attachColorTexture("fClear", mIntermediate);
    clear.bind();
    glClear(GL_COLOR_BUFFER_BIT);
    // Rebinds the default framebuffer, since the temporary one is destroyed at the end of this
    // scope.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RendererReflections::updateTextures(std::shared_ptr<TextureSet> set)
{
    // Empty slots are stored as null here, and render's wired check then skips the pass.
    mSamplerColor->setValue(set->mTextures[TextureSet::eColor]);
    mSamplerNormal->setValue(set->mTextures[TextureSet::eNormal]);
    mSamplerDepth->setValue(set->mTextures[TextureSet::eDepth]);
    if (std::shared_ptr<Texture> target = set->getFreeFullscreenTexture()) {
        mTarget = std::move(target);
        mOutputFrameBuffer->attachColorTexture("fFragData0", mTarget);
    } else {
        Kit::Utils::warning() << "Reflections::updateTextures: no free target, the pass keeps its previous one"
                              << std::endl;
    }
    const unsigned int width = Settings<unsigned int>::the()->get("GFX_ScreenWidth");
    const unsigned int height = Settings<unsigned int>::the()->get("GFX_ScreenHeight");
    // render also overwrites mWidth and mHeight with the scene's frame size, so this compares the
    // settings with whichever of the two wrote last.
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    if (mIntermediate) {
        // At 1920 x 1080 and quality 0.75, the intermediate becomes 1440 x 810; floor and max keep
        // it at least 1 x 1.
        mIntermediate->resize(GLsizei(std::max(1.0f, std::floor(float(width) * mQuality))),
                              GLsizei(std::max(1.0f, std::floor(float(height) * mQuality))));
        clearIntermediate();
    }
}

void RendererReflections::render(std::shared_ptr<TextureSet> set, float)
{
    marker("reflections: enter");
    {
        GPUProfiler scope("Reflections");
        const FrameSize size = FrameSize::of(mScene, "Reflections", mWarnedNoScene);
        mWidth = unsigned(size.width);
        mHeight = unsigned(size.height);
        const bool enabled = Settings<bool>::the()->get("GFX_Reflections") &&
                             PassProgram::allWork(mReflectionsProgram, mUpSamplingProgram);
        const int limit = std::clamp(Settings<int>::the()->get("GFX_ReflectionsStepLimit"), 0, kMaxStepLimit);
        // The output must differ from the colour input, which the upsampling draw also samples.
        const bool wired = mSamplerColor->getValue() && mSamplerNormal->getValue() && mSamplerDepth->getValue() &&
                           mTarget && mTarget != mSamplerColor->getValue();
        if (enabled && !wired && !mWarnedNotWired) {
            Kit::Utils::warning() << "Reflections::render: the pass is not wired to a scene's images, nothing drawn"
                                  << std::endl;
            mWarnedNotWired = true;
        }
        if (enabled && wired) {
            std::shared_ptr<Kit::Scene::Camera> camera = mScene ? mScene->getCamera() : nullptr;
            const glm::mat4 projection = camera ? camera->getProjectionMatrix() : glm::mat4(1.0f);
            const glm::mat4 view = camera ? camera->getViewMatrix() : glm::mat4(1.0f);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(view)));
            // The inverse of the normal matrix equals the transpose of the view's upper 3 x 3.
            mInvNormalMatrix->setValue(glm::inverse(normalMatrix));
            mSamplerSky->setValue(TextureSet::Registry::the()->query("Skybox"));
            mProjection->setValue(projection);
            mProjectionInverse->setValue(glm::inverse(projection));
            const float w = mQuality * float(size.width), h = mQuality * float(size.height);
            mScreenSize->setValue(glm::vec2(w, h));
            mStepLimit->setValue(float(limit));
            mStepSizesUniform->setValues(mStepSizes);
            // The march writes only the quality-scaled corner of the intermediate, for example
            // 1440 x 810 of a 1920 x 1080 frame.
            glViewport(0, 0, GLsizei(std::floor(w)), GLsizei(std::floor(h)));
            marker("reflections: upd. uniforms, shaderUse");
            mReflectionsProgram->use();
            marker("reflections: end shaderUse");
            mIntermediateFrameBuffer->bind();
            drawQuad();

            mSamplerSource->setValue(mIntermediate);
            glViewport(0, 0, size.width, size.height);
            mUpSamplingProgram->use();
            mOutputFrameBuffer->bind();
            drawQuad();
            set->mTextures[TextureSet::eColor] = mTarget;
            // Later passes see no normal image in this set.
            set->mTextures[TextureSet::eNormal] = nullptr;
        }
    }
    marker("reflections: leave");
}
