#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/Renderer.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>

class Scene;

// Maps the high-range colour into the displayable range. Each frame it finds
// the largest luminance of slot 0 by halving it level by level on the graphics
// card ("MaxLumComputation", ping-ponging between the registry textures
// "LumTexture0" and "LumTexture1", R16F rectangles of half the frame size), reads
// that one value back and moves the luminance cap 1 % of the way towards it;
// then "PostTonemapping" draws the mapped colour with the cap and the exposure
// into a free pool texture, which becomes slot 0.
//
// The halving runs until both width and height are one pixel; the luminance
// textures are cleared whenever they are re-allocated; a maximum that is not a
// finite number (a broken frame) is ignored and the cap kept, so one bad frame
// does not spoil every later one. Without a working "PostTonemapping" the pass
// is skipped and its input stays in slot 0; without a working
// "MaxLumComputation" the cap stays where it is. Either is said once.
class RendererTonemap : public Renderer
{
public:
    RendererTonemap();
    ~RendererTonemap() override;

    // Keeps the scene; its camera's viewport gives the frame size.
    void setScene(std::shared_ptr<Scene> scene) { mScene = std::move(scene); }

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    // The halving of the frame's luminance and the cap's step; run by render.
    void computeMaxLum(const std::shared_ptr<TextureSet>& set);

    float getLumCap() const { return mLumCap->getValue(); }
    float getExposure() const { return mExposure->getValue(); }
    // The maximum found by the last computeMaxLum.
    float getLastMaximum() const { return mLastMaximum; }
    // The number of halving draws after the first one for a frame size.
    static int halvingCount(int width, int height);

    const std::shared_ptr<Kit::OpenGL::Texture>& getTarget() const { return mTarget; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getLumTexture(int index) const { return mLumTextures[index]; }

private:
    void createRenderObjects();
    void resizeLumTextures(int width, int height);

    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mTonemapProgram;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mFrameBuffer;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mReductionProgram;
    std::array<std::shared_ptr<Kit::OpenGL::FrameBufferObject>, 2> mReductionFrameBuffers;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerReduction;
    std::shared_ptr<Kit::OpenGL::Texture> mTarget;
    std::array<std::shared_ptr<Kit::OpenGL::Texture>, 2> mLumTextures;
    std::shared_ptr<Kit::OpenGL::Uniform4f> mColorWeight;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mExposure;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mLumCap;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mColorToLum;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mSourceSize;
    std::shared_ptr<Scene> mScene;
    float mLastMaximum = 0.0f;
    bool mWarnedNoScene = false;
    bool mWarnedEmptyInput = false;
    bool mWarnedNotFinite = false;
};
