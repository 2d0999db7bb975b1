#pragma once

#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Renderer/Renderer.h"

#include <memory>

// Copies the current colour image (slot 0) to the window with the program
// "ToScreen" (sampler "uSamplerColor"). The last node of the game's chain, and
// run directly by the main menu every frame. It has no target of its own and
// leaves the set unchanged. With nothing in slot 0 it draws nothing (one warning).
class RendererScreen : public Renderer
{
public:
    RendererScreen();

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet>) override {}

private:
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mProgram;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    bool mWarnedEmptyInput = false;
};
