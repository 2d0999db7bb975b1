#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/Renderer.h"

#include <array>
#include <memory>

// Leaves a fading trail of earlier frames over the current one. The history
// lives in the two reserved pool textures "DeferredTextureAfterImage0" and
// "DeferredTextureAfterImage1", used in turn: each frame the program
// "PostAfterImage" blends the current colour with the history written last, by
// the strength "uIntensity", into the other one, which then becomes both slot 0
// and slot 5 of the set and the next frame's history. At intensity 0 the
// current colour passes unchanged. The pass takes no target from the set.
//
// clearTextures copies the last colour input into both history textures (the
// trail starts again from it); it leaves the clear colour as it was, and before
// the first render, with no colour input yet, it does nothing but log.
// restartTrail does the same with the colour input of the next render: in the
// middle of a frame the last input texture may already hold what later passes
// drew over it (the GUI, the anti-aliased picture), which must not become the
// trail. When one of its programs did not build the pass is skipped (said
// once) and the current colour passes unchanged.
class RendererAfterImage : public Renderer
{
public:
    RendererAfterImage();
    ~RendererAfterImage() override;

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    // Re-seeds the history from slot 0 when the node was switched on or off
    // since (the enabled-changed flag, which it clears); otherwise nothing.
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    void setIntensity(float intensity) { mIntensity->setValue(intensity); }
    float getIntensity() const { return mIntensity->getValue(); }
    void clearTextures();
    // The next render starts the trail again from its own colour input.
    void restartTrail() { mRestartPending = true; }
    bool isRestartPending() const { return mRestartPending; }

    // The history texture written last (0 or 1).
    int getHistoryIndex() const { return mHistoryIndex; }
    const std::shared_ptr<Kit::OpenGL::Texture>& getHistoryTexture(int index) const { return mHistory[index]; }

private:
    void initialize();

    std::array<std::shared_ptr<Kit::OpenGL::FrameBufferObject>, 2> mFrameBuffers; // k writes history 1 - k
    std::array<std::shared_ptr<Kit::OpenGL::ShaderProgramObject>, 2> mBlendPrograms; // k reads history k
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mCopyProgram;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::array<std::shared_ptr<Kit::OpenGL::Texture>, 2> mHistory;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mIntensity;
    int mHistoryIndex = 0;
    bool mWarnedEmptyInput = false;
    bool mRestartPending = false;
};
