#pragma once

#include "Renderer/Renderer.h"

#include <memory>

class SceneGame;

// A placeholder for a depth-of-field effect: the game fetches it and hands it
// the scene, but never puts it into the chain. It draws nothing and leaves the
// texture set and all OpenGL state untouched.
class RendererDepthOfField : public Renderer
{
public:
    RendererDepthOfField() = default;

    void render(std::shared_ptr<TextureSet>, float) override {}
    void updateTextures(std::shared_ptr<TextureSet>) override {}
    void createRenderObjects() {}
    void setScene(std::shared_ptr<SceneGame>) {}
};
