#include "Renderer/RendererGameShield.h"

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Renderer/RendererGame.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using Kit::Scene::MatrixStack;

namespace {

constexpr int kWormholeTrackType = -1;
// The energy field's colour at full opacity.
const glm::vec3 kShieldTint(0.45f, 0.85f, 1.0f);

glm::mat4 shellTurn(float degrees, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

} // namespace

void RendererGameShield::install(RendererGame& renderer)
{
    auto look = std::make_shared<ShieldLook>();
    renderer.mHooks.renderShield = [look](RendererGame& target, float) { renderShield(target, *look); };
    renderer.mHooks.renderWormholeEntry = &RendererGameShield::renderWormholeEntry;
}

float RendererGameShield::shieldOpacity(float shieldLife)
{
    const float a = shieldLife / kShieldOpacityDivisor;
    if (a >= kShieldOpacityCap)
        return kShieldOpacityCap;
    // Also catches a life that is not a number.
    if (!(a >= kVisibilityFloor))
        return 0.0f;
    return a;
}

Lane* RendererGameShield::findWormholeLane(Lane* lane)
{
    for (int step = 0; lane && step <= kMaxSuccessorSteps; ++step, lane = lane->getSuccessor()) {
        const Track* track = lane->getTrack();
        if (track && track->getType() == kWormholeTrackType)
            return lane;
    }
    return nullptr;
}

float RendererGameShield::wormholeEntryOpacity(float distance, bool onWormholeLane, float delta)
{
    float alpha = std::clamp(1.0f - (distance - kEntryFullDistance) / kEntryFadeLength, 0.0f, 1.0f);
    if (onWormholeLane)
        alpha *= std::clamp(1.0f - kEntryFadeOutRate * delta, 0.0f, 1.0f);
    // Also catches a distance or position that is not a number.
    return alpha >= kVisibilityFloor ? alpha : 0.0f;
}

void RendererGameShield::renderShield(RendererGame& renderer, ShieldLook& look)
{
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    if (!scene || !scene->mPlayer)
        return;
    const Player& player = *scene->mPlayer;
    const float alpha = shieldOpacity(player.getShieldLife());
    if (alpha <= 0.0f)
        return;

    const auto& program = renderer.mColoredProgram;
    if (!look.loaded) {
        // The model takes the attribute locations of the coloured program.
        look.loaded = true;
        Kit::OpenGL::VertexArrayObjectControlFile control("sphere_low.obj");
        if (program && program->getShaderProgram())
            control.attributeLocations(program->getShaderProgram()->getAttributeLocations());
        look.sphere = Kit::Resource::FileManager<Kit::OpenGL::VertexArrayObject>::the()->get(control);
        look.hexagons = RendererGame::texture("Shield.png");
    }
    if (!look.hexagons) {
        renderer.skipOnce("the shield's texture \"Shield.png\"");
        return;
    }

    // The shells add light to the colour only: their normals and motion would
    // spoil those of the ship inside them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glColorMaski(0, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glColorMaski(2, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    renderer.mUniformSamplerTexture->setValue(look.hexagons);
    // The coloured program takes its hue from the colour: the field's cyan,
    // scaled by the opacity. It shines by itself, so no highlight stays on
    // the ship when the field has faded.
    renderer.mUniformColor->setValue(glm::vec4(kShieldTint * alpha, alpha));
    const float glow = renderer.mUniformGlow->getValue();
    renderer.mUniformGlow->setValue(1.0f);

    MatrixStack& stack = *MatrixStack::the();
    stack.push(player.getModelMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(kShieldScale)));
    const float clock = scene->mTime;
    for (const glm::mat4& shell : {shellTurn(clock * 20.0f, {1.0f, 0.5f, 0.3f}), shellTurn(clock * 5.0f + 214.0f, {0.0f, 1.0f, -0.3f})}) {
        stack.push(shell);
        renderer.setStandardMatrixUniforms(renderer.mPreviousShipModelMatrix);
        renderer.drawWith(program, look.sphere, "the shield");
        stack.pop();
    }
    stack.pop();
    renderer.mUniformGlow->setValue(glow);

    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColorMaski(2, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void RendererGameShield::renderWormholeEntry(RendererGame& renderer, float)
{
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    if (!scene || !scene->mPlayer || !scene->getCamera())
        return;
    const Player& player = *scene->mPlayer;
    Lane* lane = findWormholeLane(player.mLane);
    if (!lane)
        return;
    const Track& wormhole = *lane->getTrack();
    if (wormhole.getPolylineResolution() == 0)
        return;
    const glm::mat4 start = wormhole.getSample(0);
    const float distance = glm::distance(player.getPositionVector(), glm::vec3(start[3]));
    const float alpha = wormholeEntryOpacity(distance, lane == player.mLane, player.mDelta);
    if (alpha <= 0.0f)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glBlendColor(1.0f, 1.0f, 1.0f, alpha);

    const glm::mat4 model = start * glm::scale(glm::mat4(1.0f), glm::vec3(kEntryScale));
    MatrixStack& stack = *MatrixStack::the();
    stack.push(model);
    // The entry stands still in the world: last frame it was where it is now,
    // at its full size.
    renderer.setStandardMatrixUniforms(model);
    renderer.drawWith(renderer.mWormholeEntryProgram, renderer.mWormholeVao, "the wormhole entry");
    stack.pop();

    glDisable(GL_BLEND);
}
