/*
 * Builds entity types with one model, three levels of detail or none; every constructor except the
 * three-model one funnels into the first. A type's visibility radius is measured lazily by mapping
 * its model's vertex buffer and reading the positions back. visibilityRadius starts at -1, meaning
 * not yet measured, and a successful measurement is stored so later calls skip the GPU read.
 */
#include "World/EntityType.h"

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/VertexArrayObject.h"

#include <algorithm>
#include <cstring>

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

// Delegates with no model and no textures, so getVisibilityRadius answers -1 for such a type.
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

float EntityType::getVisibilityRadius()
{
    // A stored radius of 0 or more is returned at once; every failure below returns -1 without
    // storing it, so a later call tries again.
    if (visibilityRadius >= 0.0f)
        return visibilityRadius;
    // With three levels, slot 2 holds the high model.
    const ConstVertexArrayObjectPtr& model = hasLevelsOfDetail ? models[2] : models[0];
    if (!model)
        return -1.0f;
    for (const auto& attribute : model->getAttributes()) {
        const std::shared_ptr<Kit::OpenGL::ArrayBuffer>& buffer = attribute.arrayBuffer;
        // Skips attributes whose buffer is missing or whose index does not name one of that
        // buffer's attribute descriptions.
        if (!buffer || attribute.attributeIndex >= buffer->getAttributes().size())
            continue;
        const Kit::OpenGL::VertexAttribute& position = buffer->getAttributes()[attribute.attributeIndex];
        // Only the first float attribute named aPosition with at least three components is
        // measured.
        if (position.name != "aPosition" || position.type != GL_FLOAT || position.components < 3)
            continue;
        const GLsizei stride = buffer->getStride();
        const GLsizei count = buffer->getElements();
        if (stride <= 0 || count <= 0)
            return -1.0f;
        // The bind must come first because glMapBufferRange maps whatever is bound to
        // GL_ARRAY_BUFFER; both need a current OpenGL context.
        buffer->bind();
        const auto* bytes = static_cast<const unsigned char*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, buffer->getSize(), GL_MAP_READ_BIT));
        if (!bytes)
            return -1.0f;
        // Starting at 0 keeps the result non-negative, so a successful measurement is always
        // cached.
        float largest = 0.0f;
        for (GLsizei i = 0; i < count; ++i) {
            float p[3];
            // memcpy reads the x, y and z floats at byte i × stride + attribute offset without
            // assuming alignment; vertices (3, 4, 0) and (1, 0, 0) give a radius of 5.
            std::memcpy(p, bytes + static_cast<std::size_t>(i) * stride + position.offset, sizeof(p));
            largest = std::max(largest, glm::length(glm::vec3(p[0], p[1], p[2])));
        }
        glUnmapBuffer(GL_ARRAY_BUFFER);
        visibilityRadius = largest;
        return visibilityRadius;
    }
    return -1.0f;
}
