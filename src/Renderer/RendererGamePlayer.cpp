// The ship in the G-buffer pass: its body, the screen positions of its two
// engines for the lens flare, and the exhaust it blows into the two engine
// particle systems.
#include "Renderer/RendererGame.h"

#include "GPUProfiler.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Renderer/ParticleSystem.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using Kit::Scene::MatrixStack;

namespace {

constexpr float kShipScale = 1.5f;
// The engines' nozzles in the scaled ship, left then right.
constexpr glm::vec3 kEngineFlares[2] = {{-0.411f, -0.175f, 0.78f}, {0.409f, -0.175f, 0.78f}};
// Where the exhaust leaves them, in the unscaled ship.
constexpr glm::vec3 kExhaustPoints[2] = {{-0.62f, -0.27f, 0.33f}, {0.62f, -0.27f, 0.33f}};
constexpr float kExhaustSpeed = 3.0f;
constexpr float kExhaustSteering = 0.13f;

ParticleSystem* engineSystem(SceneGame& scene, std::size_t index)
{
    if (index >= scene.mCameraParticleSystems.size())
        return nullptr;
    return dynamic_cast<ParticleSystem*>(scene.mCameraParticleSystems[index].get());
}

} // namespace

void RendererGame::collectEngineFlares(const glm::mat4& clipFromShip, std::vector<glm::vec2>& flares)
{
    for (const glm::vec3& point : kEngineFlares) {
        const glm::vec4 c = clipFromShip * glm::vec4(point, 1.0f);
        // Behind the camera w turns negative and the division flips the
        // point; beyond the far plane it is gone. A NaN fails the test too.
        if (!(c.w > 0.0f) || !(c.z / c.w < 1.0f))
            continue;
        const glm::vec2 screen(c.x / c.w, c.y / c.w);
        flares.push_back(screen);
        flares.push_back(screen);
    }
}

void RendererGame::renderPlayer(float)
{
    if (!mScene || !mScene->mPlayer || !mScene->getCamera())
        return;
    Player& player = *mScene->mPlayer;
    const Kit::Scene::Camera& camera = *mScene->getCamera();
    const glm::mat4 model = player.getModelMatrix();
    MatrixStack& stack = *MatrixStack::the();
    stack.push(glm::scale(model, glm::vec3(kShipScale)));

    collectEngineFlares(camera.getProjectionMatrix() * stack.top(), mFlarePositions);

    // The previous pose at the same size: a ship that stays put does not move
    // on screen.
    setStandardMatrixUniforms(glm::scale(mPreviousShipModelMatrix, glm::vec3(kShipScale)));
    // The ship's program has its own textures; the shared one is white again
    // for the draws that follow.
    mUniformSamplerTexture->setValue(mWhiteTexture);
    mUniformColor->setValue(glm::vec4(1.0f));
    mUniformGlow->setValue(0.0f);
    drawWith(mShipProgram, mShipVao, "the ship");

    emitExhaust(model);
    mPreviousShipModelMatrix = model;
    stack.pop();
}

void RendererGame::emitExhaust(const glm::mat4& shipModel)
{
    Player& player = *mScene->mPlayer;
    ParticleSystem* left = engineSystem(*mScene, 1);
    ParticleSystem* right = engineSystem(*mScene, 2);
    if (player.getLives() == 0 || !left || !right || !player.getPositionLane()) {
        mEngineParticleTimer.restart();
        return;
    }
    const int count = mEngineParticleTimer.take();
    if (count == 0)
        return;
    GPUProfiler scope("Particle - Emit");
    // In eye space: backwards along the lane, leaning against the steering.
    const glm::mat4 view = mUniformViewMatrix->getValue();
    const glm::mat4 frame = player.getLaneSample(0.0f);
    const glm::vec3 back = glm::normalize(glm::vec3(view * frame[2]));
    const glm::vec3 side = glm::normalize(glm::vec3(view * frame[0]));
    const float steering = std::clamp(player.mBank, -1.0f, 1.0f);
    const glm::vec3 velocity = kExhaustSpeed * (back - side * steering * kExhaustSteering);
    const glm::mat4 engine = view * shipModel;
    ParticleSystem* systems[2] = {left, right};
    for (int i = 0; i < 2; ++i)
        systems[i]->emitExplosion(count, glm::vec3(engine * glm::vec4(kExhaustPoints[i], 1.0f)), 0.2f, 0.17f, 0.25f,
                                  0.05f, velocity);
}
