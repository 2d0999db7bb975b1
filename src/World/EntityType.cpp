#include "World/EntityType.h"

EntityType::EntityType(ConstVertexArrayObjectPtr model, ConstTexturePtr diffuse,
                       ConstTexturePtr normal, float collisionRadius_,
                       const std::string& scriptName_, const glm::mat4& modelMatrix_,
                       MaterialType materialType_, const glm::vec4& color_,
                       std::int32_t colorCode_, EntityClass entityClass_)
    : entityClass(entityClass_), hasLevelsOfDetail(false), models{std::move(model), nullptr, nullptr},
      diffuseTexture(std::move(diffuse)), normalTexture(std::move(normal)),
      collisionRadius(collisionRadius_), scriptName(scriptName_), modelMatrix(modelMatrix_),
      materialType(materialType_), color(color_), colorCode(colorCode_), visibilityRadius(-1.0f),
      visible(true)
{
}

EntityType::EntityType(ConstVertexArrayObjectPtr low, ConstVertexArrayObjectPtr medium,
                       ConstVertexArrayObjectPtr high, ConstTexturePtr diffuse,
                       ConstTexturePtr normal, float collisionRadius_,
                       const std::string& scriptName_, const glm::mat4& modelMatrix_,
                       MaterialType materialType_, const glm::vec4& color_,
                       std::int32_t colorCode_, EntityClass entityClass_, bool visible_)
    : entityClass(entityClass_), hasLevelsOfDetail(true),
      models{std::move(low), std::move(medium), std::move(high)},
      diffuseTexture(std::move(diffuse)), normalTexture(std::move(normal)),
      collisionRadius(collisionRadius_), scriptName(scriptName_), modelMatrix(modelMatrix_),
      materialType(materialType_), color(color_), colorCode(colorCode_), visibilityRadius(-1.0f),
      visible(visible_)
{
}

EntityType::EntityType(ConstVertexArrayObjectPtr model, ConstTexturePtr diffuse,
                       float collisionRadius_, const std::string& scriptName_,
                       const glm::mat4& modelMatrix_, MaterialType materialType_,
                       const glm::vec4& color_, std::int32_t colorCode_, EntityClass entityClass_)
    : EntityType(std::move(model), std::move(diffuse), nullptr, collisionRadius_, scriptName_,
                 modelMatrix_, materialType_, color_, colorCode_, entityClass_)
{
}

EntityType::EntityType(float collisionRadius_, const std::string& scriptName_, const glm::mat4& modelMatrix_,
                       MaterialType materialType_, const glm::vec4& color_, std::int32_t colorCode_,
                       EntityClass entityClass_)
    : EntityType(nullptr, nullptr, nullptr, collisionRadius_, scriptName_, modelMatrix_, materialType_, color_,
                 colorCode_, entityClass_)
{
}

void EntityType::setUniformScale(float s)
{
    for (int column = 0; column < 3; ++column)
        modelMatrix[column] *= s;
}
