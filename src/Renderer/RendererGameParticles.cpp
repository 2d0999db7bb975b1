#include "Renderer/RendererGameParticles.h"

#include "GPUProfiler.h"
#include "Kit/Scene/Camera.h"
#include "Renderer/ParticleSystem.h"
#include "Renderer/RendererGame.h"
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

} // namespace

void RendererGameParticles::install(RendererGame& renderer)
{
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
