#pragma once

#include "Renderer/ExhaustPacer.h"
#include "Renderer/LaneDrawer.h"
#include "Renderer/Renderer.h"
#include "Renderer/SkyLoader.h"
#include "Settings/Setting.h"

#include "Kit/OpenGL/UniformValue.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BaselineSpline;
class Font;
class SceneGame;
class Track;

namespace Kit::OpenGL {
class ArrayBuffer;
class ElementArrayBuffer;
class FrameBufferObject;
class ShaderProgramObject;
class Texture;
class UniformTexture;
class VertexArrayObject;
} // namespace Kit::OpenGL

// The first pass of the game's render path: draws the race into the G-buffer
// of the screen-sized pool ("DeferredTexture0" eye-space normal,
// "DeferredTexture2" colour, "DeferredTexture4" velocity, "DepthBuffer"), with
// "LaneColor" as the lanes' own colour layer, and hands the four on in slots 0
// to 3 of the texture set.
//
// A frame places the chase camera behind the ship, draws the background (sky
// cube map and clouds) with the clear pass, then the scene in a fixed order:
// wormhole entry, lightning, entities, combo display, ship, the lanes in two
// layers, the colour containers, shield, particles and the debug grid planes.
// Every program shares its per-draw values (matrices, colour, glow, time ...)
// through one uniform object per value.
//
// Nothing the renderer loads is trusted to exist: a draw whose program,
// texture or model is missing is skipped, and said once on the warning
// channel.
class RendererGame : public Renderer
{
public:
    // Camera distances between which a track's level of detail falls from all
    // of its samples to two; the lane fades derive from the far one.
    static constexpr float lodMinDist = 300.0f;
    static constexpr float lodMaxDist = 1500.0f;
    // Samples of the one lane strip.
    static constexpr int kLaneStripSamples = 16000;

    RendererGame();
    ~RendererGame() override;

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    void setScene(std::shared_ptr<SceneGame> scene) { mScene = std::move(scene); }
    const std::shared_ptr<SceneGame>& getScene() const { return mScene; }
    void setAperture(float value) { mUniformAperture->setValue(value); }
    void setFocalLength(float value) { mUniformFocalLength->setValue(value); }
    void setFocus(float value) { mUniformFocus->setValue(value); }

    // The passes of a frame (public for the tests; the frame calls them).
    void doPassClear(float seconds);
    void doPassBasicInformation(float seconds);
    void renderLanes(float seconds, bool restoreDepth);
    void renderColorContainer();
    // Every world object the camera may see, with its level of detail and
    // distance fade (RendererGameEntities.cpp).
    void renderEntities(float seconds);
    // The ship, its engine flares for the lens flare and its exhaust
    // (RendererGamePlayer.cpp).
    void renderPlayer(float seconds);
    // The main menu's background into the four clear targets ("DeferredTexture0",
    // "DeferredTexture1", "DeferredTexture2" colour, "DeferredTexture4"
    // velocity): the sky cube map through a camera that turns slowly with the
    // renderer's clock, dimmed towards the edges.
    void renderMainMenuBackground(float seconds);

    // The sample count to draw the track with, from the camera's distance to
    // the nearest of its start, middle and end; the distance is written back.
    // A track of fewer than two samples yields 2 (and is not drawn).
    float getTrackLod(Track* track, float& distance) const;

    // The pieces of the frame's arithmetic, for the tests.
    // Samples for a track of `resolution` samples at that camera distance.
    static float trackLod(unsigned int resolution, float distance);
    // The distance fade of a lane (fadeStart 0.9) or decal (fadeStart 0.45):
    // 1 up to fadeStart x lodMaxDist, falling to 0 over the next 2/3 of the
    // remaining tenth (lanes) or twentieth (decals); 0 means "skip".
    static float distanceFade(float distance, float fadeStart, float fadeWidth);
    // The lane's bar fade-out: the bar, blinking to 1 at 2 Hz while below 0.05.
    static float barFadeout(float bar, float clock);
    // A roll change in degrees wrapped into [-180, 180).
    static float wrapDegrees(float degrees);
    // The matrix that takes normals into eye space along with the model-view
    // matrix: the inverse transpose of its upper 3x3. A matrix that flattens
    // its model (a scale of 0 on one axis, as the container of an empty bar
    // has) has no inverse; it keeps the normals of the surfaces that remain
    // (its cofactors, at most of unit length), and a matrix without any, or
    // not of numbers, gets the identity. Every entry is a finite number.
    static glm::mat3 normalMatrix(const glm::mat4& modelView);
    // The inverse of m, or the identity for a matrix without one.
    static glm::mat3 inverseOrIdentity(const glm::mat3& m);
    // Whether any of the ball may show through the view-projection matrix:
    // false only when it lies wholly beyond one of the six clip planes.
    static bool sphereInView(const glm::mat4& viewProjection, const glm::vec3& centre, float radius);
    // The chase camera's place behind the ship's position matrix.
    static glm::vec3 chaseCameraPosition(const glm::mat4& shipMatrix);
    // Appends the screen positions (normalised device coordinates) of the
    // ship's two engines, left then right, each twice, for the engines in
    // front of the far plane; clipFromShip maps the scaled ship to clip space.
    static void collectEngineFlares(const glm::mat4& clipFromShip, std::vector<glm::vec2>& flares);

    // Draw routines of the game's particles and effects, filled in by
    // the layers that draw them; an empty one draws nothing.
    struct Hooks {
        std::function<void(RendererGame&, float)> renderWormholeEntry;
        std::function<void(RendererGame&, float)> renderLightnings;
        std::function<void(RendererGame&)> renderCombo;
        std::function<void(RendererGame&, float)> renderShield;
        std::function<void(RendererGame&, float)> renderParticles;
    };
    Hooks mHooks;

    // Sets the four standard matrix uniforms from the matrix stack's top, with
    // previousModel as the model matrix of the previous frame.
    void setStandardMatrixUniforms(const glm::mat4& previousModel);
    // Uses the program and draws the vertex array; says once when either is
    // missing and draws nothing.
    void drawWith(const std::shared_ptr<Kit::OpenGL::ShaderProgramObject>& program,
                  const std::shared_ptr<const Kit::OpenGL::VertexArrayObject>& vao, const char* what);
    // The program of an entity type's material (the plain entity program for
    // an unknown one).
    const std::shared_ptr<Kit::OpenGL::ShaderProgramObject>& entityProgram(int materialType) const;
    // Says once on the warning channel that `what` is skipped.
    void skipOnce(const std::string& what);
    // A texture from the texture folder, cached by the kit; null when missing.
    static std::shared_ptr<Kit::OpenGL::Texture> texture(const std::string& file, float anisotropy = 0.0f,
                                                         bool repeat = false);

    // Framebuffers on the pool textures.
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mGBufferFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mLaneFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mLaneColorFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mLaneDepthFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mClearFrameBuffer;
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mGridFrameBuffer;

    // Programs.
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mClearProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mClearMainMenuProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mBasicProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mLaneProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mPostLaneBlendProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mLaneRestoreDepthProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mColoredProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mLSDItemProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mEntityProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mBlockerProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mAsteroidProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mWormholeEntryProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mShipProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mLightningProgram;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mComboRingsProgram;

    // Models, the font for 3D text and its baseline.
    std::shared_ptr<Font> mGeometryFont;
    std::shared_ptr<BaselineSpline> mBaseline;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mShipVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mTurbineVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mWormholeVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mCoordinatesVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mColorContainerVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mColorContainerCapVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mLightningVao;
    std::shared_ptr<Kit::OpenGL::ArrayBuffer> mLightningVertexBuffer;
    std::shared_ptr<Kit::OpenGL::ElementArrayBuffer> mLightningIndexBuffer;

    // The previous frame's matrices, for the velocity output.
    glm::mat4 mPreviousViewMatrix{1.0f};
    glm::mat3 mPreviousNormalMatrix{1.0f};
    glm::mat4 mPreviousProjectionMatrix{1.0f};
    glm::mat4 mPreviousShipModelMatrix{1.0f};
    // The scene clock of the previous entity drawing (how far the objects had
    // spun); below 0 before the first.
    float mPreviousEntityClock = -1.0f;

    // Values every program shares.
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mUniformModelViewProjectionMatrix;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mUniformPreviousModelViewProjectionMatrix;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mUniformViewMatrix;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mUniformModelViewMatrix;
    std::shared_ptr<Kit::OpenGL::UniformMatrix3f> mUniformNormalMatrix;
    std::shared_ptr<Kit::OpenGL::UniformMatrix3f> mUniformInvNormalMat;
    std::shared_ptr<Kit::OpenGL::UniformMatrix3f> mUniformPreviousInvNormalMat;
    std::shared_ptr<Kit::OpenGL::UniformMatrix4f> mUniformProjectionMatrixInverse;
    std::shared_ptr<Kit::OpenGL::Uniform3f> mUniformLightDir;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mUniformCameraRange;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformDecalOnly;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mUniformStartEndAlpha;
    std::shared_ptr<Kit::OpenGL::Uniform4f> mUniformColor;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformSpecular;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformAperture;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformFocus;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformFocalLength;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformBarFadeout;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformMaskFlag;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformRuntime;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformEntityID;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformGlow;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformTime;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformShipSpeed;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mUniformSamplerTexture;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mUniformSamplerNormalTexture;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mUniformSamplerSky;

    std::shared_ptr<SceneGame> mScene;
    // Screen positions of the ship's engines in this frame (for the lens flare).
    std::vector<glm::vec2> mFlarePositions;
    std::shared_ptr<Setting<bool>> mNoClipSetting;
    std::shared_ptr<Setting<unsigned int>> mScreenWidthSetting;
    std::shared_ptr<Setting<unsigned int>> mScreenHeightSetting;
    std::shared_ptr<Setting<unsigned int>> mAnisotropySetting;
    float mShipBlinkTimer = 0.0f;
    // Paces the ship's exhaust by wall-clock time.
    ExhaustPacer mEngineParticleTimer;
    LaneDrawer mLaneDrawer;
    // The sky cube maps; it puts the sky on show into mUniformSamplerSky.
    SkyLoader mSkyLoader;

private:
    void initialize();
    void buildFrameBuffers();
    void buildPrograms();
    void wirePrograms();
    void buildModels();
    void placeChaseCamera(const glm::mat4& ship, float shake);
    // The ship's two engines blow particles into camera-space systems 1 and 2
    // at the pace of mEngineParticleTimer.
    void emitExhaust(const glm::mat4& shipModel);
    float anisotropy() const;

    // The textures the frame's own draws use, fetched once (a missing file is
    // said once by the kit, not at every frame); null when missing.
    std::shared_ptr<Kit::OpenGL::Texture> mWhiteTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mLaneTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mContainerTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mContainerCapTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mNeutralNormalTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mGridTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mCoordinatesTexture;
    // The camera roll seen by the previous clear pass, in degrees.
    float mLastRoll = 0.0f;
    std::set<std::string> mSkipped;
};
