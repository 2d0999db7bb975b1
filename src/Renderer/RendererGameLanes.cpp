// The lanes of the game scene, in two layers (colour, then depth and
// normals), their decals, and the colour containers that show the bars.
#include "Renderer/RendererGame.h"
#include "Renderer/TrackUploader.h"

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using namespace Kit::OpenGL;
using Kit::Scene::MatrixStack;

namespace {

constexpr int kWormholeTrack = -1;

// Whether a track is drawn while the ship flies on the given level.
bool onShipLevel(const Track* track, const Track* shipTrack)
{
    if (!track)
        return false;
    if (track->getType() == kWormholeTrack || !shipTrack)
        return true;
    return track->getLevel() == shipTrack->getLevel();
}

} // namespace

float RendererGame::distanceFade(float distance, float fadeStart, float fadeWidth)
{
    const float f = (distance - fadeStart * lodMaxDist) / (fadeWidth * lodMaxDist);
    if (!(f < 1.0f))
        return 0.0f;
    if (f > 0.0f) {
        const float a = 1.0f - f;
        return a < 0.001f ? 0.0f : a;
    }
    return 1.0f;
}

bool RendererGame::sphereInView(const glm::mat4& viewProjection, const glm::vec3& centre, float radius)
{
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec4 plane = rows[3] + sign * rows[axis];
            const float length = glm::length(glm::vec3(plane));
            if (!(length > 0.0f))
                continue;
            // Not a number anywhere leaves the comparison false: kept.
            if ((glm::dot(glm::vec3(plane), centre) + plane.w) / length < -radius)
                return false;
        }
    return true;
}

float RendererGame::barFadeout(float bar, float clock)
{
    float blink = 0.0f;
    if (bar < 0.05f)
        blink = static_cast<float>(static_cast<long long>(clock * 4.0f) % 2);
    return std::clamp(bar + blink, 0.0f, 1.0f);
}

void RendererGame::renderLanes(float, bool restoreDepth)
{
    const std::shared_ptr<ShaderProgramObject>& programObject = restoreDepth ? mLaneRestoreDepthProgram : mLaneProgram;
    if (!programObject || !programObject->getShaderProgram() || !programObject->getShaderProgram()->isLinked()) {
        skipOnce(restoreDepth ? "the lanes' depth program" : "the lane program");
        return;
    }
    if (!mLaneDrawer.hasStrip()) {
        skipOnce("the lane strip");
        return;
    }
    Player& player = *mScene->mPlayer;
    const Track* shipTrack = player.mLane ? player.mLane->getTrack() : nullptr;
    const glm::mat4 top = MatrixStack::the()->top();

    mUniformShipSpeed->setValue(player.getSpeed());
    mUniformModelViewProjectionMatrix->setValue(mScene->getCamera()->getProjectionMatrix() * top);
    mUniformModelViewMatrix->setValue(top);
    mUniformPreviousModelViewProjectionMatrix->setValue(mPreviousProjectionMatrix * mPreviousViewMatrix);
    mUniformNormalMatrix->setValue(normalMatrix(top));

    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    if (restoreDepth) {
        glDepthMask(GL_TRUE);
        if (mLaneDepthFrameBuffer)
            mLaneDepthFrameBuffer->bind();
    } else {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    mLaneDrawer.mShaderProgram = programObject->getShaderProgram().get();
    mLaneDrawer.enable();

    // The level of detail and visibility of the track drawn last: a track's
    // lanes come one after the other, and it is measured once for all of them.
    // A track whose ball lies outside the view is not drawn at all.
    const glm::mat4 viewProjection = mScene->getCamera()->getProjectionMatrix() * top;
    const Track* lodTrack = nullptr;
    float lodSamples = 0.0f;
    float lodDistance = 0.0f;
    bool lodInView = false;
    // False for a track out of view; otherwise its sample count and distance.
    const auto measure = [&](Track* track, float& samples, float& distance) {
        if (track != lodTrack) {
            lodTrack = track;
            lodSamples = getTrackLod(track, lodDistance);
            if (track == shipTrack)
                lodSamples = static_cast<float>(TrackUploader::frameCount(track));
            const TrackUploader::UploadedTrack* entry = TrackUploader::the()->entryFor(track);
            lodInView = entry && sphereInView(viewProjection, entry->mCentre, entry->mRadius);
        }
        samples = lodSamples;
        distance = lodDistance;
        return lodInView;
    };

    if (!restoreDepth) {
        mUniformBarFadeout->setValue(0.0f);
        programObject->updateUniforms();
        const std::vector<Entity*> entities = mScene->mEntities;
        for (Entity* entity : entities) {
            EntityType* type = entity ? entity->getEntityType() : nullptr;
            if (!type || !type->hasDecal)
                continue;
            // Only lane entities have a place on a lane to carry a decal.
            auto* laneEntity = dynamic_cast<EntityLane*>(entity);
            if (!laneEntity || !laneEntity->mLane || !laneEntity->mLane->getTrack())
                continue;
            Lane* lane = laneEntity->mLane;
            Track* track = lane->getTrack();
            if (!onShipLevel(track, shipTrack) || TrackUploader::frameCount(track) < 2 || !(track->getLength() > 0.0f))
                continue;
            const float length = track->getLength();
            float samples = 0.0f;
            float distance = 0.0f;
            if (!measure(track, samples, distance))
                continue;
            const float a = distanceFade(distance, 0.45f, 0.05f);
            if (a <= 0.0f)
                continue;
            mUniformDecalOnly->setValue(1.0f);
            mUniformStartEndAlpha->setValue(glm::vec2(type->decalStartAlpha, type->decalEndAlpha));
            mUniformColor->setValue(glm::vec4(a));
            programObject->updateUniforms();
            const float start = laneEntity->mDelta + type->decalOffset / length;
            const float end = start + type->decalLength / length;
            mLaneDrawer.draw(lane, samples, type->decalTexture, start, end, 0.0f, 0.01f);
        }
    }

    mUniformStartEndAlpha->setValue(glm::vec2(1.0f));
    mUniformDecalOnly->setValue(0.0f);
    programObject->updateUniforms();
    const std::vector<glm::vec4>& colors = mScene->getLaneColors();
    for (Lane* lane : mScene->getVisibleLanesOfAllChunks()) {
        if (!lane || !lane->getTrack())
            continue;
        Track* track = lane->getTrack();
        if (!onShipLevel(track, shipTrack) || TrackUploader::frameCount(track) < 2)
            continue;
        float samples = 0.0f;
        float distance = 0.0f;
        if (!measure(track, samples, distance))
            continue;
        const float a = distanceFade(distance, 0.9f, 0.1f);
        if (a <= 0.0f)
            continue;
        const unsigned int colorIndex = lane->getColor();
        mUniformBarFadeout->setValue(barFadeout(player.getBar(colorIndex), mScene->mTime));
        const glm::vec4 color = colorIndex < colors.size() ? colors[colorIndex] : glm::vec4(1.0f);
        mUniformColor->setValue(a * color);
        programObject->updateUniforms();
        mLaneDrawer.draw(lane, samples, mLaneTexture, 0.0f, 1.0f, 0.0f, 0.0f);
    }
    mUniformColor->setValue(glm::vec4(1.0f));
}

void RendererGame::renderColorContainer()
{
    const Kit::Scene::Camera& camera = *mScene->getCamera();
    Player& player = *mScene->mPlayer;
    const float aspect = camera.getAspectRatio();
    MatrixStack& stack = *MatrixStack::the();
    // One container per colour bar of the ship: its count is SCENE_MaxLaneColors
    // as the ship clamped it, never the raw setting.
    const int containers = static_cast<int>(player.getBarCount());
    const auto count = [containers] { return containers; };

    const auto drawOne = [&](const std::shared_ptr<VertexArrayObject>& vao, int i, glm::vec3 size) {
        const glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                            glm::translate(glm::mat4(1.0f), glm::vec3(2.4f * aspect - 0.2f * float(i), -3.0f, -3.0f)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(size.x / aspect, size.y, size.z));
        stack.push();
        stack.setTop(m);
        setStandardMatrixUniforms(glm::mat4(1.0f));
        // The containers ride with the camera: in the previous frame they were
        // in the same place on screen, whatever the camera or the ship did.
        mUniformPreviousModelViewProjectionMatrix->setValue(mPreviousProjectionMatrix * m);
        drawWith(mEntityProgram, vao, "the colour containers");
        stack.pop();
    };

    if (!mContainerTexture || !mContainerCapTexture || !mNeutralNormalTexture) {
        skipOnce("a texture of the colour containers");
        return;
    }
    const auto& body = mContainerTexture;
    const auto& cap = mContainerCapTexture;
    const auto& neutral = mNeutralNormalTexture;

    mUniformSamplerTexture->setValue(body);
    mUniformSamplerNormalTexture->setValue(neutral);
    for (int i = 0; i < count(); ++i) {
        // An empty bar has neither body nor fill: only its cap shows. From
        // there the column grows back with the bar, however thin.
        const float b = player.getBar(static_cast<unsigned int>(i));
        if (!(b > 0.0f))
            continue;
        mUniformColor->setValue(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        mUniformGlow->setValue(1.0f);
        drawOne(mColorContainerVao, i, glm::vec3(1.25f / 13.0f, 7.0f / 13.0f * b, 1.25f / 13.0f));
    }
    mUniformGlow->setValue(0.0f);

    mUniformSamplerTexture->setValue(cap);
    mUniformColor->setValue(glm::vec4(1.0f));
    mUniformSamplerNormalTexture->setValue(neutral);
    for (int i = 0; i < count(); ++i)
        drawOne(mColorContainerCapVao, i, glm::vec3(1.0f / 13.0f));

    mUniformSamplerTexture->setValue(body);
    mUniformSamplerNormalTexture->setValue(neutral);
    const std::vector<glm::vec4>& colors = mScene->getLaneColors();
    for (int i = 0; i < count(); ++i) {
        // Fill i shows bar i in lane colour i; a colour the table lacks has no fill.
        const float b = player.getBar(static_cast<unsigned int>(i));
        if (static_cast<std::size_t>(i) >= colors.size() || !(b > 0.0f))
            continue;
        mUniformColor->setValue(colors[static_cast<std::size_t>(i)]);
        mUniformGlow->setValue(1.0f);
        drawOne(mColorContainerVao, i, glm::vec3(1.0f / 13.0f, 7.0f / 13.0f * b, 1.0f / 13.0f));
    }
    mUniformColor->setValue(glm::vec4(1.0f));
    mUniformGlow->setValue(0.0f);
}
