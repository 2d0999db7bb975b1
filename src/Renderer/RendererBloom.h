#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/Renderer.h"

#include <memory>

class Scene;

// Makes bright areas glow. Each frame it keeps what is brighter than the
// threshold ("PostBloomSource", into scratch texture A), shrinks that to half
// (into a corner of B) and to quarter size (into a corner of A)
// ("PostBloomScale"), blurs one of them along one diagonal and adds it, blurred
// along the other ("PostBloomBlur"), onto slot 0 itself. Every reduced image
// has a margin of 10 pixels. A and B are two free pool textures taken at each
// wiring; the set keeps its slots. A wide blur (half blur width above 10
// pixels) runs on the quarter image, a narrow one on the half image.
//
// Afterwards blending is off and the viewport is the full frame. When one of
// its programs did not build the pass is skipped (said once).
class RendererBloom : public Renderer
{
public:
    RendererBloom();
    ~RendererBloom() override;

    void setThreshold(float threshold) { mThreshold->setValue(threshold); }
    // The blur width in pixels of the full frame.
    void setWidth(float width);
    // Keeps the scene; its camera's viewport gives the frame size.
    void setScene(std::shared_ptr<Scene> scene) { mScene = std::move(scene); }

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    float getThreshold() const { return mThreshold->getValue(); }
    float getHalfWidth() const { return mHalfWidth->getValue(); }
    float getQuarterWidth() const { return mQuarterWidth->getValue(); }
    // Whether the next frame blurs the quarter image (else the half image).
    bool usesQuarterPath() const { return mHalfWidth->getValue() > 10.0f; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getScratchA() const { return mTextureA; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getScratchB() const { return mTextureB; }

private:
    void initialize();
    bool scratchUsable(const std::shared_ptr<Kit::OpenGL::Texture>& input) const;

    const float mMargin = 10.0f;
    std::shared_ptr<Scene> mScene;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mSourceFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mHalfFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mQuarterFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mCompositeFrameBuffer;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mSourceProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mHalfReduction;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mQuarterReduction;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mHalfFirstBlur;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mHalfCompositeBlur;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mQuarterFirstBlur;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mQuarterCompositeBlur;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerB;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerA;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mScale;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mThreshold;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mHalfWidth;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mQuarterWidth;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mOffsetHalfFirstBlur;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mOffsetQuarterFirstBlur;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mOffsetQuarterReduction;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mOffsetHalfReduction;
    std::shared_ptr<Kit::OpenGL::Texture> mTextureA;
    std::shared_ptr<Kit::OpenGL::Texture> mTextureB;
    bool mWarnedNoScene = false;
    bool mWarnedEmptyInput = false;
};
