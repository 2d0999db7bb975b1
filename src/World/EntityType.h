#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Kit::OpenGL {
class VertexArrayObject;
class Texture;
} // namespace Kit::OpenGL

// The shared description of one kind of world object: its models, textures,
// collision radius, collision script, model placement, shading variant, colour,
// colour code and an optional decal painted on its lane. Entities point to their
// type; types live in shared pointers, registered by name in
// Kit::Resource::NameManager<EntityType>. A copy shares models and textures.
class EntityType
{
public:
    enum EntityClass : std::int32_t { ENTITY_DEFAULT = 0 };

    // The shading program of the game renderer that draws the type.
    enum MaterialType : std::int32_t {
        MATERIAL_BASIC = 0,     // lit, diffuse texture and normal map, no tint
        MATERIAL_COLORED = 1,   // tinted with color
        MATERIAL_BLOCKER = 2,
        MATERIAL_ASTEROID = 3,
        MATERIAL_LSD_ITEM = 4,
    };

    using ConstVertexArrayObjectPtr = std::shared_ptr<const Kit::OpenGL::VertexArrayObject>;
    using ConstTexturePtr = std::shared_ptr<const Kit::OpenGL::Texture>;

    // One model with a diffuse texture and a normal map.
    EntityType(ConstVertexArrayObjectPtr model, ConstTexturePtr diffuse, ConstTexturePtr normal,
               float collisionRadius, const std::string& scriptName, const glm::mat4& modelMatrix,
               MaterialType materialType, const glm::vec4& color, std::int32_t colorCode,
               EntityClass entityClass);

    // Three levels of detail (low, medium, high) with a diffuse texture and a normal map.
    EntityType(ConstVertexArrayObjectPtr low, ConstVertexArrayObjectPtr medium,
               ConstVertexArrayObjectPtr high, ConstTexturePtr diffuse, ConstTexturePtr normal,
               float collisionRadius, const std::string& scriptName, const glm::mat4& modelMatrix,
               MaterialType materialType, const glm::vec4& color, std::int32_t colorCode,
               EntityClass entityClass, bool visible);

    // A type without models or textures (enough for the world's geometry and tests).
    EntityType(float collisionRadius, const std::string& scriptName, const glm::mat4& modelMatrix,
               MaterialType materialType, const glm::vec4& color, std::int32_t colorCode,
               EntityClass entityClass = ENTITY_DEFAULT);

    // One model with a diffuse texture only.
    EntityType(ConstVertexArrayObjectPtr model, ConstTexturePtr diffuse, float collisionRadius,
               const std::string& scriptName, const glm::mat4& modelMatrix, MaterialType materialType,
               const glm::vec4& color, std::int32_t colorCode, EntityClass entityClass);

    // The colour code: 1 to 6 the lane colours, further codes per kind, -1 for none.
    std::int32_t getColor() const { return colorCode; }

    // Scales the model uniformly about its own origin after its other placement:
    // the first three columns of modelMatrix are multiplied by s, the translation stays.
    void setUniformScale(float s);

    // For a type with three models: the largest distance of a vertex of the high
    // model from the model origin, measured once and then kept; -1 when the model
    // has no positions. A single-model type measures its only model.
    float getVisibilityRadius();

    EntityClass entityClass;
    bool hasLevelsOfDetail;
    ConstVertexArrayObjectPtr models[3];
    ConstTexturePtr diffuseTexture;
    ConstTexturePtr normalTexture;
    float collisionRadius;
    std::string scriptName;
    glm::mat4 modelMatrix;
    MaterialType materialType;
    glm::vec4 color;
    std::int32_t colorCode;
    float visibilityRadius;
    bool visible;

    bool hasDecal = false;
    ConstTexturePtr decalTexture;
    float decalLength = 0.0f;
    float decalOffset = 0.0f;
    float decalStartAlpha = 0.0f;
    float decalEndAlpha = 0.0f;
};
