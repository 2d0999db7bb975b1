// The frame of the game-scene renderer: the chase camera, the clear pass, the
// G-buffer pass in its fixed order, the ship, and the hand-over of the
// G-buffer to the post effects.
#include "Renderer/RendererGame.h"
#include "Renderer/TrackUploader.h"

#include "GPUProfiler.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Renderer/RenderRandom.h"
#include "Renderer/TextureSet.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/Chunk.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using namespace Kit::OpenGL;
using Kit::Scene::MatrixStack;

namespace {

// The chase camera sits 1.5 along the ship's second axis and 2 along its third axis, measured from
// the ship's position.
constexpr float kCameraHeight = 1.5f;
constexpr float kCameraDistance = 2.0f;
constexpr float kViewTiltDegrees = 25.0f;
constexpr float kShakeRadius = 0.075f;

float shakeComponent()
{
    // The 0.075 shift equals kShakeRadius, which centres each component on zero. shakeVector then
    // discards any draw that falls outside the ball.
    return static_cast<float>(RenderRandom::next()) * 4.656613e-10f * 0.15f - 0.075f;
}

// A point in the ball of the shake radius, drawn by rejection.
glm::vec3 shakeVector()
{
    glm::vec3 v;
    // This draws components until the vector lies within the radius. Points inside the cube but
    // outside the ball are redrawn, so the loop may run more than once.
    do {
        v.x = shakeComponent();
        v.y = shakeComponent();
        v.z = shakeComponent();
    } while (glm::length(v) > kShakeRadius);
    return v;
}

// Below this volume, relative to the cube of its longest axis, a matrix
// counts as flat: its inverse would stretch the normals across its thin axis
// so far that the shaders could no longer bring them back to unit length.
constexpr float kFlatness = 1e-6f;

bool allFinite(const glm::mat3& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

std::shared_ptr<Texture> registryTexture(const char* name)
{
    return Kit::Resource::NameManager<Texture>::the()->query(name);
}

} // namespace

glm::vec3 RendererGame::chaseCameraPosition(const glm::mat4& ship)
{
    // For an identity ship matrix the camera sits at (0, 1.5, 2).
    return glm::vec3(ship[3]) + kCameraHeight * glm::vec3(ship[1]) + kCameraDistance * glm::vec3(ship[2]);
}

void RendererGame::placeChaseCamera(const glm::mat4& ship, float shake)
{
    Kit::Scene::Camera& camera = *mScene->getCamera();
    const glm::vec3 a = shakeVector();
    const glm::vec3 b = shakeVector();
    // The shake tilts the up vector by a random offset with its components swapped (z, y, x). A
    // shake of 0 leaves the ship's own up.
    const glm::vec3 up = glm::vec3(ship[1]) + shake * glm::vec3(a.z, a.y, a.x);

    const glm::vec3 position = chaseCameraPosition(ship);
    // Moving the target by the same offset as the position keeps the old viewing direction while
    // the basis is rebuilt around the shaken up vector.
    camera.setTarget(camera.getTarget() + (position - camera.getPosition()));
    camera.setPosition(position);
    camera.updateLocalCoordinateSystemByTarget(up);

    // Aims at the ship, moved by a second shake offset, and keeps the up direction just computed.
    camera.setTarget(glm::vec3(ship[3]) + shake * glm::vec3(b.z, b.y, b.x));
    camera.updateLocalCoordinateSystemByTarget(camera.getUpDirection());

    // Tilts the forward direction 25° about the camera's right axis. The new target is measured
    // from the camera position, so the camera stays where it was placed.
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(kViewTiltDegrees), camera.getRightDirection());
    camera.setTarget(position + glm::vec3(tilt * glm::vec4(camera.getForwardDirection(), 0.0f)));
    camera.updateLocalCoordinateSystemByTarget(camera.getUpDirection());
}

void RendererGame::render(std::shared_ptr<TextureSet> set, float seconds)
{
    GPUProfiler profiler("Game");
    // The flare list, sky loader and time uniform are updated even in frames that then return for
    // lack of a scene, player or camera.
    mFlarePositions.clear();
    mSkyLoader.update();
    mUniformTime->setValue(mUniformTime->getValue() + seconds);
    if (!mScene || !mScene->mPlayer || !mScene->getCamera())
        return;

    mUniformSpecular->setValue(0.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glLineWidth(1.0f);
    const GLsizei width = static_cast<GLsizei>(mScreenWidthSetting->attribute->value);
    const GLsizei height = static_cast<GLsizei>(mScreenHeightSetting->attribute->value);
    glViewport(0, 0, width, height);

    Kit::Scene::Camera& camera = *mScene->getCamera();
    camera.setWidth(static_cast<int>(width));
    camera.setHeight(static_cast<int>(height));
    const glm::mat4 ship = mScene->mPlayer->getPositionMatrix();
    // In no-clip mode the chase camera is not placed, and the mask flag is set to 1 instead of 0.
    if (mNoClipSetting->attribute->value) {
        mUniformMaskFlag->setValue(1.0f);
    } else {
        placeChaseCamera(ship, mScene->mPlayer->mShake);
        mUniformMaskFlag->setValue(0.0f);
    }

    const glm::mat4 view = camera.getViewMatrix();
    MatrixStack& stack = *MatrixStack::the();
    // The view is the bottom of the stack. Replacing the top rather than pushing keeps the stack
    // from growing each frame.
    if (stack.empty())
        stack.push(view);
    else
        stack.setTop(view);
    mUniformCameraRange->setValue(glm::vec2(camera.getNearClippingPlane(), camera.getFarClippingPlane()));
    mUniformProjectionMatrixInverse->setValue(glm::inverse(camera.getProjectionMatrix()));
    mUniformViewMatrix->setValue(view);

    // The clear pass reads last frame's normal matrix to compute the previous inverse, so the
    // previous-frame values are stored only after both passes.
    doPassClear(seconds);
    doPassBasicInformation(seconds);

    mPreviousViewMatrix = view;
    mPreviousNormalMatrix = normalMatrix(stack.top());
    mPreviousProjectionMatrix = camera.getProjectionMatrix();

    // Hands the renderer's targets to the post effects by the names they are registered under.
    set->mTextures[TextureSet::eColor] = registryTexture("DeferredTexture2");
    set->mTextures[TextureSet::eDepth] = registryTexture("DepthBuffer");
    set->mTextures[TextureSet::eNormal] = registryTexture("DeferredTexture0");
    set->mTextures[TextureSet::eVelocity] = registryTexture("DeferredTexture4");
}

glm::mat3 RendererGame::normalMatrix(const glm::mat4& modelView)
{
    const glm::mat3 m(modelView);
    // The cofactors: the inverse transpose times the determinant, there for
    // every matrix.
    const glm::mat3 cofactors(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    // This is m0 · (m1 × m2), the determinant of m.
    const float determinant = glm::dot(m[0], cofactors[0]);
    const float longest = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    // The threshold grows with the matrix's size. A uniform 0.01 scale has det 1e-6 against a
    // limit of 1e-12 and passes. A scale of (1, 1, 1e-7) has det 1e-7 against a limit of 1e-6 and
    // counts as flat.
    if (std::abs(determinant) > kFlatness * longest * longest * longest) {
        const glm::mat3 normal = cofactors / determinant;
        if (allFinite(normal))
            return normal;
    }
    // Flat: the surfaces across the flattened axis keep their normals (the
    // thin sides have none, and no area to show them on), turned as the
    // inverse transpose would turn them.
    const float largest = std::max({glm::length(cofactors[0]), glm::length(cofactors[1]), glm::length(cofactors[2])});
    // If every cofactor is zero (a matrix of rank one or less), or the largest is not finite, the
    // identity is used.
    if (!(largest > 0.0f) || !std::isfinite(largest))
        return glm::mat3(1.0f);
    // For example, scale (1, 1, 0) leaves only the cofactor column (0, 0, 1), so the result is
    // diag(0, 0, 1). The sign of the determinant keeps the normals on the same side.
    const glm::mat3 normal = cofactors * ((determinant < 0.0f ? -1.0f : 1.0f) / largest);
    return allFinite(normal) ? normal : glm::mat3(1.0f);
}

glm::mat3 RendererGame::inverseOrIdentity(const glm::mat3& m)
{
    const float determinant = glm::determinant(m);
    // A zero, NaN or infinite determinant skips the inverse altogether.
    if (!(std::abs(determinant) > 0.0f) || !std::isfinite(determinant))
        return glm::mat3(1.0f);
    const glm::mat3 inverse = glm::inverse(m);
    return allFinite(inverse) ? inverse : glm::mat3(1.0f);
}

float RendererGame::wrapDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // For example, 190 becomes fmod(370, 360) = 10, then −170. −190 gives −10, then 350 after the
    // shift, then 170.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return wrapped - 180.0f;
}

void RendererGame::doPassClear(float)
{
    const glm::mat3 normal = normalMatrix(MatrixStack::the()->top());
    mUniformInvNormalMat->setValue(inverseOrIdentity(normal));
    mUniformNormalMatrix->setValue(normal);
    mUniformPreviousInvNormalMat->setValue(inverseOrIdentity(mPreviousNormalMatrix));

    const float roll = mScene->getCamera()->getRoll();
    // Wrapped, so that a roll passing ±180° in a loop does not turn the
    // background by a whole turn in one frame.
    const float wormAngle = wrapDegrees(mLastRoll - roll) / 180.0f * 3.14f;
    // Stored before the program check, so a skipped pass does not make the next frame turn by the
    // roll of two frames.
    mLastRoll = roll;

    if (!mClearFrameBuffer || !mClearProgram || !mClearProgram->getShaderProgram()) {
        skipOnce("the clear pass's program");
        return;
    }
    mClearFrameBuffer->bind();
    mClearProgram->use();
    const auto& program = *mClearProgram->getShaderProgram();
    program.setUniform("uWormAngle", wormAngle);
    program.setUniform("uWormhole", mScene->mPlayer ? mScene->mPlayer->mWormholeBlend : 0.0f);
    drawQuad();
}

float RendererGame::trackLod(unsigned int resolution, float distance)
{
    // Tracks with fewer than two frames get the minimum LOD of 2.
    if (resolution < 2)
        return 2.0f;
    float lod = 1.0f - (distance - lodMinDist) / (lodMaxDist - lodMinDist);
    // The negated test sends NaN to 1 as well, for example when lodMaxDist equals lodMinDist.
    // Below 1 the value is clamped at 0.
    if (!(lod < 1.0f))
        lod = 1.0f;
    else
        lod = std::max(lod, 0.0f);
    // For example, resolution 10 halfway between the two distances gives lod 0.5 and 8 × 0.25 + 2
    // = 4.
    return static_cast<float>(resolution - 2u) * lod * lod + 2.0f;
}

float RendererGame::getTrackLod(Track* track, float& distance) const
{
    distance = 0.0f;
    if (!track || !mScene || !mScene->getCamera())
        return 2.0f;
    // A track with too few frames reports the farthest LOD distance through the out-parameter and
    // the lowest LOD.
    if (TrackUploader::frameCount(track) < 2) {
        distance = lodMaxDist;
        return 2.0f;
    }
    const glm::vec3 c = mScene->getCamera()->getPosition();
    float nearest = 0.0f;
    bool first = true;
    // The distance is the nearest of three samples along the track: start, middle and end.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const float d = glm::distance(c, glm::vec3(track->sampleAt(t)[3]));
        nearest = first ? d : std::min(nearest, d);
        first = false;
    }
    distance = nearest;
    return trackLod(TrackUploader::frameCount(track), distance);
}

void RendererGame::setStandardMatrixUniforms(const glm::mat4& previousModel)
{
    const glm::mat4 top = MatrixStack::the()->top();
    mUniformModelViewProjectionMatrix->setValue(mScene->getCamera()->getProjectionMatrix() * top);
    // The previous matrix uses last frame's view and projection, so camera motion shows up in the
    // velocity even for a model that did not move.
    mUniformPreviousModelViewProjectionMatrix->setValue(mPreviousProjectionMatrix * mPreviousViewMatrix * previousModel);
    mUniformModelViewMatrix->setValue(top);
    mUniformNormalMatrix->setValue(normalMatrix(top));
}

void RendererGame::doPassBasicInformation(float seconds)
{
    if (!mGBufferFrameBuffer) {
        skipOnce("the G-buffer");
        return;
    }
    Kit::Scene::Camera& camera = *mScene->getCamera();
    Player& player = *mScene->mPlayer;
    MatrixStack& stack = *MatrixStack::the();

    // Only depth is cleared here, with depth testing and writing on before any geometry.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    mGBufferFrameBuffer->bind();
    glClear(GL_DEPTH_BUFFER_BIT);

    const glm::mat4 top = stack.top();
    // Base uniforms for drawing with no model matrix, where the stack top is the view.
    mUniformModelViewProjectionMatrix->setValue(camera.getProjectionMatrix() * top);
    mUniformPreviousModelViewProjectionMatrix->setValue(mPreviousProjectionMatrix * mPreviousViewMatrix);
    mUniformNormalMatrix->setValue(normalMatrix(top));
    mUniformModelViewMatrix->setValue(top);
    mUniformLightDir->setValue(glm::vec3(-1.0f, 0.0f, 0.0f));

    if (mHooks.renderWormholeEntry) {
        GPUProfiler scope("Wormhole Entry");
        mHooks.renderWormholeEntry(*this, seconds);
    }
    if (mHooks.renderLightnings)
        mHooks.renderLightnings(*this, seconds);

    if (mScene->mShowCoordinates) {
        GPUProfiler scope("Coords");
        glDisable(GL_CULL_FACE);
        std::vector<Chunk*> chunks;
        if (Chunk* own = player.getChunk()) {
            chunks.push_back(own);
            const auto& held = mScene->mChunks;
            const auto at = std::find(held.begin(), held.end(), own);
            // Besides the player's own chunk, the next and previous chunks in the scene's list are
            // marked when they exist.
            if (at != held.end() && at + 1 != held.end())
                chunks.push_back(*(at + 1));
            if (at != held.end() && at != held.begin())
                chunks.push_back(*(at - 1));
        }
        mUniformSamplerTexture->setValue(mCoordinatesTexture);
        mUniformColor->setValue(glm::vec4(1.0f));
        mUniformSamplerNormalTexture->setValue(mNeutralNormalTexture);
        for (Chunk* chunk : chunks) {
            const std::vector<Track*> tracks = chunk->getTracks();
            for (Track* track : tracks) {
                const auto& positions = track->getControlPositions();
                for (std::size_t i = 0; i < positions.size(); ++i) {
                    glm::mat4 m(1.0f);
                    // The marker's frame comes from the track's control data, with the negated
                    // direction as its third axis. .at throws if those lists are shorter than the
                    // positions.
                    m[0] = glm::vec4(track->getControlSides().at(i), 0.0f);
                    m[1] = glm::vec4(track->getControlUps().at(i), 0.0f);
                    m[2] = glm::vec4(-track->getControlDirections().at(i), 0.0f);
                    m[3] = glm::vec4(positions[i], 1.0f);
                    stack.push();
                    // The pushed copy is replaced with view times marker, and the pop below
                    // restores the view.
                    stack.setTop(camera.getViewMatrix() * m);
                    setStandardMatrixUniforms(m);
                    drawWith(mEntityProgram, mCoordinatesVao, "the coordinate markers");
                    stack.pop();
                }
            }
        }
    }

    mUniformRuntime->setValue(mScene->mTime);
    {
        GPUProfiler scope("Game-Entities");
        renderEntities(seconds);
        if (mHooks.renderCombo)
            mHooks.renderCombo(*this);
        if (player.getLives() > 0) {
            // While the death timer runs, the blink timer counts down from 0.2 and the ship shows
            // only while it is above 0.1. Once the timer reaches zero it resets to 0.2, and that
            // frame draws no ship.
            if (player.mDeathTimer > 0.0f) {
                if (mShipBlinkTimer > 0.0f) {
                    mShipBlinkTimer -= seconds;
                    if (mShipBlinkTimer > 0.1f)
                        renderPlayer(seconds);
                } else {
                    mShipBlinkTimer = 0.2f;
                }
            } else {
                renderPlayer(seconds);
            }
        }
    }

    mGBufferFrameBuffer->bind();
    {
        GPUProfiler scope("Game-Lanes");
        // The lane colour target is cleared before the first lane pass draws into it.
        if (mLaneColorFrameBuffer) {
            mLaneColorFrameBuffer->bind();
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (mLaneFrameBuffer) {
            mLaneFrameBuffer->bind();
            // The lanes add nothing to the eye-space normals (their first
            // output): masked, that target is neither read nor written.
            glColorMaski(0, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // The lanes are drawn twice: with false into the lane buffer before the blend, and
            // with true into the G-buffer after it.
            renderLanes(seconds, false);
            glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        mGBufferFrameBuffer->bind();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        if (mPostLaneBlendProgram && mPostLaneBlendProgram->getShaderProgram()) {
            // The blend leaves the normals and the velocity (first and third
            // outputs) as they are: only the colour is read and written.
            glColorMaski(0, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glColorMaski(2, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            mPostLaneBlendProgram->use();
            drawQuad();
            glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glColorMaski(2, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            skipOnce("the lane blend program");
        }
        renderLanes(seconds, true);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        mGBufferFrameBuffer->bind();
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    // The colour container is drawn with depth testing and writing both off. Both are switched
    // back on for the shield and particles.
    renderColorContainer();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);

    if (mHooks.renderShield)
        mHooks.renderShield(*this, seconds);
    if (mHooks.renderParticles)
        mHooks.renderParticles(*this, seconds);

    // The grid state is set once for all planes, and only when there are planes. Blending is
    // additive.
    if (!mScene->mGridPlanes.empty()) {
        mUniformSamplerTexture->setValue(mGridTexture);
        mUniformGlow->setValue(1.0f);
        if (mGridFrameBuffer)
            mGridFrameBuffer->bind();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    for (const GridPlane& plane : mScene->mGridPlanes) {
        // The plane's basis is built from its normal and the diagonal (1, 1, 1). The quad is then
        // scaled by 150 and centred at the plane's position.
        const glm::vec3 e1 = glm::normalize(glm::cross(glm::vec3(1.0f), plane.normal));
        const glm::vec3 e2 = glm::normalize(glm::cross(e1, plane.normal));
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(e1, 0.0f);
        m[1] = glm::vec4(e2, 0.0f);
        m[2] = glm::vec4(plane.normal, 0.0f);
        m[3] = glm::vec4(plane.position, 1.0f);
        stack.push(m * glm::scale(glm::mat4(1.0f), glm::vec3(150.0f)));
        const glm::mat4 planeTop = stack.top();
        mUniformModelViewProjectionMatrix->setValue(camera.getProjectionMatrix() * planeTop);
        mUniformModelViewMatrix->setValue(planeTop);
        mUniformNormalMatrix->setValue(normalMatrix(planeTop));
        mUniformColor->setValue(plane.color);
        // A missing grid texture skips each plane, but the stack is still popped.
        if (!mGridTexture)
            skipOnce("the grid planes' texture");
        else if (mBasicProgram && mBasicProgram->getShaderProgram()) {
            mBasicProgram->use();
            drawQuad();
        }
        stack.pop();
    }
    // Leaves blending off, colour white, glow 0, and depth writes and depth testing off for what
    // follows.
    glDisable(GL_BLEND);
    mUniformColor->setValue(glm::vec4(1.0f));
    mUniformGlow->setValue(0.0f);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
}
