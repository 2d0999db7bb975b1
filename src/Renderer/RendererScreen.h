#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Renderer/Renderer.h"

#include <memory>

// Copies the current colour image (slot 0) to the window with the program
// "ToScreen" (sampler "uSamplerColor"). The last node of the game's chain, and
// run directly by the main menu every frame. It has no target of its own and
// leaves the set unchanged. With nothing in slot 0 it draws nothing (one warning).
// While "ToScreen" does not work (said once) the image is blitted to the window
// instead, pixel for pixel as the program copies it. A program that did not
// build at start is not loaded again, so the blit stays until the next start;
// a hot reload that fails keeps the program that worked.
class RendererScreen : public Renderer
{
public:
    RendererScreen();

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet>) override {}

private:
    // The part of the input inside the viewport, blitted to the same pixels of
    // the window; leaves framebuffer 0 bound as the program's copy does.
    void blit(const std::shared_ptr<Kit::OpenGL::Texture>& input);

    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mProgram;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::unique_ptr<Kit::OpenGL::FrameBufferObject> mReadFrameBuffer; // made at the first blit
    bool mWarnedEmptyInput = false;
};
