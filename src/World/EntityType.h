#pragma once

#include <glm/glm.hpp>

#include <string>

// The shared description of one kind of world object: its collision radius, the
// script run when something hits it, the matrix that places its model on the
// object, its shading variant, colour and colour code, and an optional decal on
// its lane. Entities point to their type; the type registry keeps types alive.
class EntityType
{
public:
    enum EntityClass : int { };
    enum MaterialType : int { };

    // A type without models or textures (the fields the world's geometry needs).
    EntityType(float collisionRadius, std::string scriptName, const glm::mat4& modelMatrix,
               MaterialType materialType, const glm::vec4& color, int colorCode,
               EntityClass entityClass = EntityClass{});

    // The type's code: 1 to 6 the lane colours, further codes per kind, -1 for none.
    int getColor() const { return colorCode; }
    // Scales the model uniformly about its own origin: the first three columns of
    // the model matrix are multiplied by s, the translation stays.
    void setUniformScale(float s);

    EntityClass entityClass = EntityClass{};
    bool hasLevelsOfDetail = false;
    float collisionRadius = 0.0f;
    std::string scriptName;
    glm::mat4 modelMatrix{1.0f};
    MaterialType materialType = MaterialType{};
    glm::vec4 color{1.0f};
    int colorCode = -1;
    float visibilityRadius = -1.0f;
    bool visible = true;
    bool hasDecal = false;
    float decalLength = 0.0f;
    float decalOffset = 0.0f;
    float decalStartAlpha = 0.0f;
    float decalEndAlpha = 0.0f;
};
