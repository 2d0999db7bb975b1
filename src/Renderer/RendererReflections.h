#pragma once

#include "Kit/OpenGL/Uniform1fv.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/Renderer.h"

#include <memory>
#include <vector>

class Scene;

namespace Kit::OpenGL {
class FrameBufferObject;
class ShaderProgramObject;
class Texture;
class UniformTexture;
} // namespace Kit::OpenGL

// Screen-space reflections, the first post effect after the scene. The
// "Reflections" program marches, for each pixel of an image reduced by the
// quality scale q, the reflected view ray through the scene's depth and finds
// what it meets in the scene's colour, or else the sky cube map "Skybox", into
// the texture "intermediate"; "UpSampling" adds that, scaled up from its valid
// lower-left part, onto the full-size colour in a free pool target, which
// becomes slot 0. Slot 2 (the normals, read by the march only) is emptied.
//
// The march is bounded: at most GFX_ReflectionsStepLimit steps (clamped to
// kMaxStepLimit) of about GFX_ReflectionsStepSize x q pixels of the reduced
// image each, and never farther than the screen. The base step is at least one
// pixel, so a small step size at low quality still advances. When one of its
// programs did not build the pass is skipped (said once), as when it is off.
class RendererReflections : public Renderer
{
public:
    static constexpr int kMaxStepLimit = 200;
    static constexpr std::size_t kStepSizeCount = 20;

    // q from GFX_ReflectionQuality: 0 gives 0.5, 1 gives 0.75, anything else 1.
    static float qualityScale(int quality);
    // The base step in reduced pixels: step size x q truncated, at least 1.
    static float baseStep(int stepSize, float q);

    RendererReflections();
    ~RendererReflections() override;

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    // Takes colour, depth and normals from slots 0, 1 and 2 and a free pool
    // target; re-makes "intermediate" when the screen size changed.
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    void setScene(std::shared_ptr<Scene> scene) { mScene = std::move(scene); }

    float getQualityScale() const { return mQuality; }
    const std::vector<float>& getStepSizes() const { return mStepSizes; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getTarget() const { return mTarget; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getIntermediate() const { return mIntermediate; }

private:
    void createRenderObjects();
    void clearIntermediate();

    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mUpSamplingProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mReflectionsProgram;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mOutputFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mIntermediateFrameBuffer;
    std::shared_ptr<Kit::OpenGL::Texture> mTarget;
    std::shared_ptr<Kit::OpenGL::Texture> mIntermediate;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerSource;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerNormal;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerDepth;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerSky;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mProjection;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mProjectionInverse;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mStepLimit;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mScale;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mScreenSize;
    std::shared_ptr<Kit::OpenGL::Uniform1fv> mStepSizesUniform;
    std::shared_ptr<Kit::OpenGL::UniformMatrix3f> mInvNormalMatrix;
    unsigned int mWidth = 0;
    unsigned int mHeight = 0;
    float mQuality = 1.0f;
    std::vector<float> mStepSizes;
    std::shared_ptr<Scene> mScene;
    bool mWarnedNoScene = false;
    bool mWarnedNotWired = false;
};
