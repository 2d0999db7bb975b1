// The world objects of the G-buffer pass: items, blockers, decal carriers,
// rockets, background asteroids and the stargate, each with the program of its
// material, spun about its own axis with the scene clock, with its level of
// detail and distance fades hidden by constant-alpha cross-fades.
#include "Renderer/EntityLevelOfDetail.h"
#include "Renderer/RendererGame.h"

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using namespace Kit::OpenGL;
using Kit::Scene::MatrixStack;

namespace {

constexpr int kWormholeType = -1;

// The name a type is registered under, for the log; types are few and this
// is only asked when something is wrong.
std::string nameOf(const EntityType* type)
{
    for (const auto& [name, registered] : *Kit::Resource::NameManager<EntityType>::the())
        if (registered.get() == type)
            return "\"" + name + "\"";
    return "of script \"" + type->scriptName + "\"";
}

bool linked(const std::shared_ptr<ShaderProgramObject>& program)
{
    return program && program->getShaderProgram() && program->getShaderProgram()->isLinked();
}

// The spin of an entity after `clock` seconds; none without speed or axis.
glm::mat4 spin(const Entity& entity, float clock)
{
    const glm::vec3 axis = entity.getRotationAxis();
    const float degrees = entity.getRotationSpeed() * clock;
    if (degrees == 0.0f || !std::isfinite(degrees) || !(glm::dot(axis, axis) > 0.0f))
        return glm::mat4(1.0f);
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

void drawModel(const VertexArrayObject& model)
{
    model.bind();
    model.draw();
}

} // namespace

const std::shared_ptr<ShaderProgramObject>& RendererGame::entityProgram(int materialType) const
{
    switch (materialType) {
    case EntityType::MATERIAL_COLORED: return mColoredProgram;
    case EntityType::MATERIAL_BLOCKER: return mBlockerProgram;
    case EntityType::MATERIAL_ASTEROID: return mAsteroidProgram;
    case EntityType::MATERIAL_LSD_ITEM: return mLSDItemProgram;
    default: return mEntityProgram;
    }
}

void RendererGame::renderEntities(float)
{
    if (!mScene || !mScene->getCamera())
        return;
    glEnable(GL_CULL_FACE);
    const std::vector<Entity*> entities = mScene->getVisibleItemsOfAllChunks(1);
    const Kit::Scene::Camera& camera = *mScene->getCamera();
    const glm::vec3 eye = camera.getPosition();
    const float clock = mScene->mTime;
    // The spin of the previous frame, for the velocity; a clock that went
    // back (a new run) starts without motion.
    const float previousClock =
        mPreviousEntityClock >= 0.0f && mPreviousEntityClock <= clock ? mPreviousEntityClock : clock;
    mPreviousEntityClock = clock;
    MatrixStack& stack = *MatrixStack::the();

    // Objects on lanes show only on the ship's level (and on wormhole tracks);
    // without a lane under the ship none is held back.
    const Lane* shipLane = mScene->mPlayer ? mScene->mPlayer->getPositionLane() : nullptr;
    const Track* shipTrack = shipLane ? shipLane->getTrack() : nullptr;

    for (Entity* entity : entities) {
        if (!entity)
            continue;
        EntityType* type = entity->getEntityType();
        if (!type || !type->visible)
            continue;
        if (const auto* onLane = dynamic_cast<const EntityLane*>(entity); onLane && shipTrack) {
            const Track* track = onLane->mLane ? onLane->mLane->getTrack() : nullptr;
            if (!track)
                continue;
            if (track->getType() != kWormholeType && track->getLevel() != shipTrack->getLevel())
                continue;
        }

        const float r = EntityLevelOfDetail::relativeDistance(glm::distance(eye, entity->getPositionVector()),
                                                              type->collisionRadius, entity->getScale().x);
        const EntityLevelOfDetail lod = EntityLevelOfDetail::choose(r, type->hasLevelsOfDetail);
        if (lod.culled)
            continue;
        const bool complete = type->hasLevelsOfDetail
                                  ? type->models[0] && type->models[1] && type->models[2]
                                  : static_cast<bool>(type->models[0]);
        if (!complete) {
            skipOnce("a model of the entity type " + nameOf(type));
            continue;
        }
        const std::shared_ptr<ShaderProgramObject>& program = entityProgram(type->materialType);
        if (!linked(program)) {
            skipOnce("the program of material " + std::to_string(int(type->materialType)));
            continue;
        }
        if (!type->diffuseTexture) {
            skipOnce("the texture of the entity type " + nameOf(type));
            continue;
        }

        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);

        const glm::mat4 model = entity->getModelMatrix();
        stack.push(model * spin(*entity, clock));
        setStandardMatrixUniforms(model * spin(*entity, previousClock));

        mUniformSamplerTexture->setValue(std::const_pointer_cast<Texture>(type->diffuseTexture));
        const int material = type->materialType;
        if (material == EntityType::MATERIAL_COLORED) {
            mUniformColor->setValue(type->color);
        } else {
            mUniformColor->setValue(glm::vec4(1.0f));
            mUniformSamplerNormalTexture->setValue(type->normalTexture
                                                       ? std::const_pointer_cast<Texture>(type->normalTexture)
                                                       : mNeutralNormalTexture);
            if (material >= EntityType::MATERIAL_BLOCKER && material <= EntityType::MATERIAL_LSD_ITEM)
                mUniformEntityID->setValue(static_cast<float>(entity->getId()));
        }
        program->use();

        if (!lod.fading) {
            drawModel(*type->models[lod.drawn]);
        } else {
            // The outgoing model without depth writes, the incoming one with
            // them: neither hides the other while both are half there.
            glEnable(GL_BLEND);
            glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
            glDepthMask(GL_FALSE);
            glBlendColor(1.0f, 1.0f, 1.0f, lod.outgoingAlpha());
            drawModel(*type->models[lod.drawn]);
            if (lod.fadedIn != EntityLevelOfDetail::kNone) {
                glDepthMask(GL_TRUE);
                glBlendColor(1.0f, 1.0f, 1.0f, lod.incomingAlpha());
                drawModel(*type->models[lod.fadedIn]);
            }
        }
        stack.pop();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
