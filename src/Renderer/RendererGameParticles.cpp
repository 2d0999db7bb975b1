#include "Renderer/RendererGameParticles.h"

#include "GPUProfiler.h"
#include "Kit/Scene/Camera.h"
#include "Renderer/ExhaustPacer.h"
#include "Renderer/ParticleSystem.h"
#include "Renderer/RendererGame.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"

#include <algorithm>
#include <memory>

namespace {

void renderAll(const std::vector<std::unique_ptr<ParticleEmitter>>& systems, float seconds)
{
    for (const auto& emitter : systems)
        if (auto* system = dynamic_cast<ParticleSystem*>(emitter.get()))
            system->render(seconds);
}

ParticleSystem* cameraSystem(SceneGame& scene, std::size_t index)
{
    if (index >= scene.mCameraParticleSystems.size())
        return nullptr;
    return dynamic_cast<ParticleSystem*>(scene.mCameraParticleSystems[index].get());
}

// The ship's two engines blow particles backwards along the lane, leaning
// against the steering, in camera space.
void emitExhaust(RendererGame& renderer, ExhaustPacer& pacer)
{
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    if (!scene || !scene->mPlayer)
        return;
    Player& player = *scene->mPlayer;
    ParticleSystem* left = cameraSystem(*scene, 1);
    ParticleSystem* right = cameraSystem(*scene, 2);
    if (player.getLives() == 0 || !left || !right) {
        pacer.restart();
        return;
    }
    const int count = pacer.take();
    if (count == 0)
        return;
    GPUProfiler scope("Particle - Emit");
    const glm::mat4 view = renderer.mUniformViewMatrix->getValue();
    const glm::mat4 frame = player.getLaneSample(0.0f);
    const glm::vec3 back = glm::normalize(glm::vec3(view * frame[2]));
    const glm::vec3 side = glm::normalize(glm::vec3(view * frame[0]));
    const float steering = std::clamp(player.mBank, -1.0f, 1.0f);
    const glm::vec3 velocity = 3.0f * (back - side * steering * 0.13f);
    const glm::mat4 engine = view * player.getModelMatrix();
    const glm::vec3 e1 = glm::vec3(engine * glm::vec4(-0.62f, -0.27f, 0.33f, 1.0f));
    const glm::vec3 e2 = glm::vec3(engine * glm::vec4(0.62f, -0.27f, 0.33f, 1.0f));
    left->emitExplosion(count, e1, 0.2f, 0.17f, 0.25f, 0.05f, velocity);
    right->emitExplosion(count, e2, 0.2f, 0.17f, 0.25f, 0.05f, velocity);
}

} // namespace

void RendererGameParticles::install(RendererGame& renderer)
{
    auto pacer = std::make_shared<ExhaustPacer>();
    auto before = renderer.mHooks.renderPlayerDetails;
    renderer.mHooks.renderPlayerDetails = [pacer, before](RendererGame& r, float seconds) {
        if (before)
            before(r, seconds);
        emitExhaust(r, *pacer);
    };
    renderer.mHooks.renderParticles = &RendererGameParticles::renderParticles;
}

void RendererGameParticles::renderParticles(RendererGame& renderer, float seconds)
{
    GPUProfiler scope("Particle - Render");
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    if (!scene)
        return;
    if (ParticleSystem::proj) {
        Kit::Scene::Camera& camera = *scene->getCamera();
        ParticleSystem::proj->setValue(camera.getProjectionMatrix());
        ParticleSystem::invProj->setValue(renderer.mUniformProjectionMatrixInverse->getValue());
        // The frame's view as the chase camera placed it (the camera object's
        // own view is not moved along with it).
        ParticleSystem::view->setValue(renderer.mUniformViewMatrix->getValue());
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    renderAll(scene->mParticleSystems, seconds);
    if (ParticleSystem::view)
        ParticleSystem::view->setValue(glm::mat4(1.0f));
    renderAll(scene->mCameraParticleSystems, seconds);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The first complete frame has been drawn: from the next one on the
    // systems draw and step.
    ParticleSystem::rendererIsReady = true;
}
