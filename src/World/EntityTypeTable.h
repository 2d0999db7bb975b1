#pragma once

#include "World/EntityType.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

class EntityResourceLoader;

// The game's vocabulary of world objects: the 29 entity types with their
// codes, scripts, radii, shading, colours, models, textures and matrices, and
// the decals of three of them. createEntityTypes loads and registers them all
// in Kit::Resource::NameManager<EntityType>.
class EntityTypeTable
{
public:
    enum class Build { DiffuseOnly, OneModel, ThreeModels };

    struct Row {
        std::string name;
        std::int32_t colorCode;
        std::string scriptName;
        float collisionRadius;
        EntityType::MaterialType materialType;
        glm::vec4 color;     // used when laneColor is 0
        int laneColor;       // 1 to 6: the lane colour of that number; 0: color
        float alphaFactor;   // the lane colour's alpha is multiplied by it
        Build build;
        std::array<std::string, 3> models; // low, medium, high (one model: slot 0)
        bool withTangents;
        std::string diffuseTexture;
        std::string normalTexture; // empty: none
        glm::mat4 modelMatrix;
    };

    struct Decal {
        std::string typeName;
        std::string texture;
        float length;
        float offset;
        float startAlpha;
        float endAlpha;
        std::string registeredAfter; // set right after this type is registered
    };

    // The 29 rows in registration order.
    static const std::vector<Row>& rows();
    // The three decals.
    static const std::vector<Decal>& decals();

    // The colour of a row with the scene's lane colours (red, orange, yellow,
    // green, blue, purple). A lane colour missing from the table counts as white.
    static glm::vec4 colorOf(const Row& row, const std::vector<glm::vec4>& laneColors);

    // Loads every type through the loader and registers it by name; sets the decals.
    static void createEntityTypes(const std::vector<glm::vec4>& laneColors, EntityResourceLoader& loader);
    // Same, through the graphics kit (needs a current OpenGL context).
    static void createEntityTypes(const std::vector<glm::vec4>& laneColors);

    // The type of the free-floating asteroids that chunks add: "Asteroid_worst.obj"
    // with "AsteroidDiffuse.png", not registered.
    static std::shared_ptr<EntityType> createFreeAsteroidType(EntityResourceLoader& loader);
    // Same, through the graphics kit (needs a current OpenGL context).
    static std::shared_ptr<EntityType> createFreeAsteroidType();
};
