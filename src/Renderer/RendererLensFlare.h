#pragma once

#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/Renderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <list>
#include <memory>

class Scene;

namespace Kit::OpenGL {
class FrameBufferObject;
class ShaderProgramObject;
class Texture;
class UniformTexture;
} // namespace Kit::OpenGL

// Adds the sun's lens flare and the engine flares onto the current colour
// image, additively and in place (the set keeps its slots).
//
// Each frame the fixed sun direction is turned into eye space with the top of
// the kit's matrix stack (the camera's view) and projected with the scene
// camera. When it lies in front, "PostSunOcclusion" measures from the depth
// buffer how much of the sun is visible into the 2 x 2 "OnePixelTexture", and
// "PostLensFlare" adds a glow ("flare.png") at the sun and six ghosts
// ("flare2.png") on the line from the sun through the screen centre, weighted
// by that visibility. Then one engine flare ("flare3.png") is added at each
// position of the list the game hands over, weighted by the extra-flare
// intensity.
//
// The scene may be any scene with a camera; a game scene also dims the glow
// while the ship passes a wormhole. Without a scene the frame size is the
// current viewport and the projection the identity (one warning). When one of
// its programs did not build the pass is skipped (said once).
class RendererLensFlare : public Renderer
{
public:
    static constexpr float kGhostFlareCount = 6.0f;

    RendererLensFlare();
    ~RendererLensFlare() override;

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    // Points the flare framebuffer at the texture of slot 0; takes no target.
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    void setScene(std::shared_ptr<Scene> scene) { mScene = std::move(scene); }
    void setSunPosition(const glm::vec3& direction) { mSunDirection = direction; }
    void setExtraFlarePositions(std::list<glm::vec2> positions) { mExtraFlarePositions = std::move(positions); }
    void setExtraFlareProportion(const glm::vec2& proportion) { mExtraFlareProportion = proportion; }
    void setExtraFlareIntensity(float intensity) { mExtraFlareIntensity->setValue(intensity); }
    const std::list<glm::vec2>& getExtraFlarePositions() const { return mExtraFlarePositions; }

    // The sun in normalised device coordinates as the last render saw it, and
    // whether it lay in front of the camera.
    const glm::vec3& getSunProjection() const { return mSunProjection; }
    bool wasSunInFront() const { return mSunInFront; }

    // Where the i-th ghost flare sits for a sun at n (normalised device
    // coordinates), and its scale factor and brightness factor.
    struct Ghost {
        glm::vec2 position;
        float scale;
        float brightness;
    };
    static Ghost ghost(int i, glm::vec2 sun);

private:
    void createRenderObjects();
    void drawSunFlares(float width, float height, float wormholeBlend);
    void drawExtraFlares();

    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerFlare;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerOcclusion;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerDepth;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mFlarePosition;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mSunSize;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mProportions;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mScaleFactor;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mExtraFlarePass;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mExtraFlareIntensity;
    std::shared_ptr<Kit::OpenGL::Uniform4f> mFlareColor;
    std::shared_ptr<Kit::OpenGL::Texture> mGhostTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mGlowTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mExtraFlareTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mOcclusionTexture;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mFlareProgram;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mFlareFrameBuffer;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mOcclusionProgram;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mOcclusionFrameBuffer;
    glm::vec3 mSunDirection{-1.0f, 0.0f, 0.0f};
    std::list<glm::vec2> mExtraFlarePositions;
    glm::vec2 mExtraFlareProportion{640.0f, 1.0f};
    std::shared_ptr<Scene> mScene;
    glm::vec3 mSunProjection{0.0f};
    bool mSunInFront = false;
    bool mWarnedNoScene = false;
    bool mWarnedEmptyInput = false;
};
