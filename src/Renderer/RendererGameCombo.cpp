/*
 * Draws the combo display in camera space as a hook of the game renderer. install stores
 * renderCombo in the renderer's hooks, and each frame renderCombo reads the combo manager's state
 * and places the picked items, target rings, reward, signs and time bar through drawPart. One
 * growFactor value scales every part, so the whole display grows in and shrinks away together.
 * ringBrightness and timeBarWidth give each ring's brightness and the bar's width. sTimer is
 * shared state that steps on only while a reward is shown, and it turns both the reward and the
 * copies of the picked items.
 */
#include "Renderer/RendererGameCombo.h"

#include "Combo/ComboManager.h"
#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Renderer/RendererGame.h"
#include "Scene/SceneGame.h"
#include "World/Entity.h"
#include "World/EntityType.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using Kit::OpenGL::ShaderProgramObject;
using Kit::Scene::MatrixStack;

// Starts at zero and only renderCombo advances it, so the copies stop spinning in every frame that
// has no reward.
float RendererGameCombo::sTimer = 0.0f;

namespace {

// Used as sin(30 * elapsed), so the current ring pulses about once every 0.21 seconds.
constexpr float kPulseRate = 30.0f;
constexpr float kRewardTiltDegrees = 30.0f;
constexpr float kRewardScale = 0.25f;
constexpr float kSignScale = 0.073142f;
const glm::vec4 kSignColor(0.75f, 0.75f, 0.75f, 0.0f);
// Lit rings for a colour index the scene has no colour for.
const glm::vec4 kUnknownColor(0.6f, 0.6f, 0.6f, 1.0f);

// No turn about an axis of no length.
glm::mat4 turn(float degrees, const glm::vec3& axis)
{
    // The negated test also catches an axis whose length is NaN, which would fail a plain `<=`
    // comparison.
    if (!(glm::length(axis) > 1e-6f))
        return glm::mat4(1.0f);
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

glm::mat4 scale(const glm::vec3& s)
{
    return glm::scale(glm::mat4(1.0f), s);
}

// The texture uniforms take a non-const pointer. The cast shares ownership with the type's const
// pointer rather than making a second texture.
std::shared_ptr<Kit::OpenGL::Texture> writable(const EntityType::ConstTexturePtr& texture)
{
    return std::const_pointer_cast<Kit::OpenGL::Texture>(texture);
}

// One part of the display, placed by `placement` on top of the camera-space
// stack. A part shrunk to nothing is not drawn (its normals would not be
// numbers); a type without its model or a missing program is skipped.
void drawPart(RendererGame& renderer, const EntityType* type, const glm::mat4& placement,
              const std::shared_ptr<ShaderProgramObject>& program, const char* what)
{
    if (!type)
        return;
    MatrixStack& stack = *MatrixStack::the();
    stack.push(placement);
    const glm::mat4 top = stack.top();
    // A zero grow factor gives a zero determinant, for example when f = 0 at the start of a combo.
    // That part is skipped, but the stack is still popped below.
    if (std::abs(glm::determinant(glm::mat3(top))) > 1e-12f) {
        // This sets the current matrices from the stack top. The previous-frame matrix it writes
        // would include the camera's last view, so the next line must come after it to replace
        // that value.
        renderer.setStandardMatrixUniforms(glm::mat4(1.0f));
        // The display hangs still in front of the camera, whatever the camera
        // did: last frame it was where it is now.
        renderer.mUniformPreviousModelViewProjectionMatrix->setValue(renderer.mPreviousProjectionMatrix * top);
        renderer.mUniformSamplerTexture->setValue(writable(type->diffuseTexture));
        renderer.drawWith(program, RendererGameCombo::displayModel(*type), what);
    }
    stack.pop();
}

} // namespace

void RendererGameCombo::install(RendererGame& renderer)
{
    // Only the combo hook is set; doPassBasicInformation calls it right after the entities.
    renderer.mHooks.renderCombo = &RendererGameCombo::renderCombo;
}

float RendererGameCombo::growFactor(float elapsed, float failTime)
{
    // Growing: with failTime 0 and elapsed 0.4 the result is 0.4. Failing at 2.0 with elapsed 2.5
    // gives 2 + 1 − 2.5 = 0.5, and elapsed 3.0 or later clamps to 0. A NaN result gives 0.
    const float f = failTime == 0.0f ? elapsed : failTime + 1.0f - elapsed;
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

float RendererGameCombo::ringBrightness(unsigned int slot, unsigned int current, float elapsed)
{
    if (slot < current)
        return 1.0f;
    if (slot > current)
        return kDimBrightness;
    // sin gives −1 to 1, which maps to 0 to 1 and then to 0.3 to 1.0. The pulse therefore never
    // drops below the dim level.
    return (std::sin(kPulseRate * elapsed) * 0.5f + 0.5f) * 0.7f + 0.3f;
}

float RendererGameCombo::timeBarWidth(float elapsed, float timeLimit)
{
    if (!(timeLimit > 0.0f))
        return 0.0f;
    // With elapsed 3 and a limit of 12, 0.75 of the bar remains. A zero, negative or NaN limit has
    // already returned 0 above.
    const float left = 1.0f - elapsed / timeLimit;
    return std::isfinite(left) ? std::clamp(left, 0.0f, 1.0f) : 0.0f;
}

EntityType::ConstVertexArrayObjectPtr RendererGameCombo::displayModel(const EntityType& type)
{
    // A type with levels of detail that lacks any one of the three models returns null. It is
    // never drawn with a different level instead.
    if (type.hasLevelsOfDetail)
        return type.models[0] && type.models[1] && type.models[2] ? type.models[2] : nullptr;
    return type.models[0];
}

void RendererGameCombo::renderCombo(RendererGame& renderer)
{
    const std::shared_ptr<ComboManager> combo = ComboManager::existing();
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    // Nothing is drawn, and the stack is left untouched, when there is no manager, the display is
    // hidden, or the scene or its camera is missing.
    if (!combo || !combo->mVisible || !scene || !scene->getCamera())
        return;
    const ComboManager& manager = *combo;

    // The display lies in camera space: the view does not apply.
    MatrixStack& stack = *MatrixStack::the();
    // Pushing keeps the view underneath, and setting the top to identity drops it. The pop at the
    // end restores the view for the passes that follow.
    stack.push();
    stack.setTop(glm::mat4(1.0f));
    const float f = growFactor(manager.mElapsedTime, manager.mFailTime);

    for (const std::unique_ptr<Entity>& item : manager.mPickedEntities) {
        const EntityType* type = item->getEntityType();
        if (!type)
            continue;
        const bool colored = type->materialType == EntityType::MATERIAL_COLORED;
        // Only coloured materials use their type's colour; any other material is tinted white, so
        // its texture shows unchanged.
        renderer.mUniformColor->setValue(colored ? type->color : glm::vec4(1.0f));
        drawPart(renderer, type,
                  item->getPositionMatrix() * scale(glm::vec3(f)) *
                      turn(item->getRotationSpeed() * sTimer, item->getRotationAxis()),
                  renderer.mColoredProgram, "the combo's picked-up item");
    }

    const std::vector<glm::vec4>& laneColors = scene->getLaneColors();
    for (std::size_t j = 0; j < manager.mTargetComboEntities.size(); ++j) {
        Entity& ring = *manager.mTargetComboEntities[j];
        // Used when there are more rings than target colours, or when a target index lies outside
        // the scene's lane colours.
        glm::vec4 color = kUnknownColor;
        if (j < manager.mTargetCombo.size() && manager.mTargetCombo[j] < laneColors.size())
            color = laneColors[manager.mTargetCombo[j]];
        renderer.mUniformColor->setValue(
            color * ringBrightness(static_cast<unsigned int>(j), manager.mCurrentIndex, manager.mElapsedTime));
        drawPart(renderer, ring.getEntityType(),
                  ring.getPositionMatrix() * scale({0.35f * f, 0.35f * f, 0.1f * f}) * turn(90.0f, {1, 0, 0}),
                  renderer.mComboRingsProgram, "the combo's ring");
    }

    if (const EntityType* reward = manager.mReward.get()) {
        // The step is per frame, not per second: 2.5 degrees in each frame that shows a reward.
        sTimer += kTimerStep;
        // Nothing here sets glow back, so it stays at 1 for the signs and the time bar drawn after
        // the reward.
        renderer.mUniformGlow->setValue(1.0f);
        // Applied to the model from right to left: scaled, tilted 30° about z, turned sTimer
        // degrees about y, then moved to the reward spot.
        const glm::mat4 placement = glm::translate(glm::mat4(1.0f), ComboManager::rewardSpot()) *
                                    turn(sTimer, {0, 1, 0}) * turn(kRewardTiltDegrees, {0, 0, 1}) *
                                    scale(glm::vec3(kRewardScale * f));
        if (reward->materialType == EntityType::MATERIAL_COLORED) {
            renderer.mUniformColor->setValue(reward->color);
            drawPart(renderer, reward, placement, renderer.mColoredProgram, "the combo's reward");
        } else {
            renderer.mUniformColor->setValue(glm::vec4(1.0f));
            renderer.mUniformSamplerNormalTexture->setValue(
                reward->normalTexture ? writable(reward->normalTexture) : RendererGame::texture("normals_neutral.png"));
            drawPart(renderer, reward, placement, renderer.mEntityProgram, "the combo's reward");
        }
    }

    // Set once, because every sign shares this colour.
    renderer.mUniformColor->setValue(kSignColor);
    for (const std::unique_ptr<Entity>& sign : manager.mSignEntities)
        drawPart(renderer, sign->getEntityType(),
                  sign->getPositionMatrix() * scale(glm::vec3(kSignScale * f)) * turn(90.0f, {0, 1, 0}),
                  renderer.mComboRingsProgram, "the combo's sign");

    // The bar shows only while the combo is active and a bar entity exists.
    if (manager.mActive && manager.mTimeBar) {
        const Entity& bar = *manager.mTimeBar;
        if (const EntityType* type = bar.getEntityType()) {
            renderer.mUniformColor->setValue(type->color);
            drawPart(renderer, type,
                      bar.getModelMatrix() * scale({timeBarWidth(manager.mElapsedTime, manager.mTimeLimit) * f, f, f}),
                      renderer.mComboRingsProgram, "the combo's time bar");
        }
    }
    stack.pop();
}
