#pragma once

#include "GLTestEnvironment.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Kit/Scene/Camera.h"
#include "Renderer/TextureSet.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RendererTest {

// A picture in floats, rows bottom-up like OpenGL's.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> pixels;

    glm::vec4& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const glm::vec4& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The passes under test with the game's data folder (shaders, "Quad.obj", the
// skies) as working directory, the screen-sized pool at kWidth x kHeight, the
// hidden window of the same size and the OpenGL state the scene pass leaves for
// the post chain (viewport, no depth test or blending, back faces culled).
class RendererGL : public ::testing::Test
{
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

public:
    static FullscreenTexturePool& pool();
    static std::shared_ptr<Kit::OpenGL::Texture> texture(const std::string& name);

    // Level 0 of a rectangle texture, as floats.
    static void upload(const std::shared_ptr<Kit::OpenGL::Texture>& texture, const Picture& picture);
    static Picture read(const std::shared_ptr<Kit::OpenGL::Texture>& texture);
    // What the window shows (its back buffer), as floats from 8-bit channels.
    static Picture readWindow();

    // Saves the picture among the test artifacts as <name>.png (top row first).
    static void save(const Picture& picture, const std::string& name);

    // A picture of kWidth x kHeight filled by the function of the pixel.
    template <typename F>
    static Picture paint(F colourAt)
    {
        Picture picture{kWidth, kHeight, std::vector<glm::vec4>(std::size_t(kWidth) * kHeight)};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.at(x, y) = colourAt(x, y);
        return picture;
    }

    // Slots 0 to 3 as the game-scene pass leaves them.
    static void fillLikeScene(TextureSet& set);
    // A new set filled like that, slot 0 ("DeferredTexture2") holding the picture.
    static std::shared_ptr<TextureSet> sceneSet(const Picture& picture);
    static void applyPostChainState();

private:
    std::string mPreviousDirectory;
};

// A scene that is only a camera with a viewport.
class CameraScene : public Scene
{
public:
    CameraScene(int width, int height) : mCamera(std::make_shared<Kit::Scene::Camera>())
    {
        mCamera->setViewport(width, height);
    }
    std::shared_ptr<Kit::Scene::Camera> getCamera() override { return mCamera; }

private:
    std::shared_ptr<Kit::Scene::Camera> mCamera;
};

// Every channel within the tolerance, with both colours in the message otherwise.
::testing::AssertionResult nearColour(glm::vec4 actual, glm::vec4 expected, float tolerance);

} // namespace RendererTest
