#include "World/EntityType.h"

#include <utility>

EntityType::EntityType(float radius, std::string script, const glm::mat4& model, MaterialType material,
                       const glm::vec4& colour, int code, EntityClass kind)
    : entityClass(kind), collisionRadius(radius), scriptName(std::move(script)), modelMatrix(model),
      materialType(material), color(colour), colorCode(code)
{
}

void EntityType::setUniformScale(float s)
{
    for (int c = 0; c < 3; ++c)
        modelMatrix[c] *= s;
}
