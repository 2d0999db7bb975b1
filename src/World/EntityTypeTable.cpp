/*
 * Describes every registered entity type as a row in a table built once, and turns the rows into
 * EntityType objects through an EntityResourceLoader. createEntityTypes walks the rows in table
 * order and loads each row's models and textures. It builds the type by its Build kind, registers
 * it by name, and then attaches every decal whose registeredAfter names that row, looking up the
 * decal's target type in the registry. The overloads without a loader build an
 * EntityResourceLoaderKit, so they need a current OpenGL context.
 */
#include "World/EntityTypeTable.h"

#include "Kit/Resource/NameManager.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "World/EntityResourceLoader.h"
#include "World/EntityResourceLoaderKit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using Build = EntityTypeTable::Build;
using Row = EntityTypeTable::Row;

// Shorthand builders for the model matrices below; in a product, the rightmost matrix applies
// first.
glm::mat4 T(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}
glm::mat4 S(float s)
{
    return glm::scale(glm::mat4(1.0f), glm::vec3(s));
}
glm::mat4 S(float x, float y, float z)
{
    return glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z));
}
glm::mat4 Rx(float degrees)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
glm::mat4 Ry(float degrees)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kRocketRed(0.5f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kLifeGreen(0.0f, 0.5f, 0.0f, 1.0f);

// A row with a fixed colour: lane colour 0 and alpha factor 1 make colorOf return color unchanged;
// code becomes the type's colour code.
Row fixed(std::string name, int code, std::string script, float radius, int material, glm::vec4 color,
          Build build, std::array<std::string, 3> models, bool tangents, std::string diffuse,
          std::string normal, glm::mat4 matrix)
{
    return Row{std::move(name), code, std::move(script), radius,
               static_cast<EntityType::MaterialType>(material), color, 0, 1.0f, build, std::move(models),
               tangents, std::move(diffuse), std::move(normal), matrix};
}

// A row coloured by lane: its colour is the lane colour with alpha multiplied by alphaFactor
// (kWhite is never used, because laneColor is positive in these rows); such rows have no normal
// map and no tangents.
Row lane(std::string name, int code, std::string script, float radius, int material, int laneColor,
         float alphaFactor, Build build, std::array<std::string, 3> models, std::string diffuse,
         glm::mat4 matrix)
{
    return Row{std::move(name), code, std::move(script), radius,
               static_cast<EntityType::MaterialType>(material), kWhite, laneColor, alphaFactor, build,
               std::move(models), false, std::move(diffuse), std::string(), matrix};
}

std::vector<Row> buildRows()
{
    // Scales an item model by 0.65 and then lifts it 0.6 units.
    const glm::mat4 item = T(0, 0.6f, 0) * S(0.65f);
    const std::array<std::string, 3> asteroid5{"Asteroid5Low.obj", "Asteroid5Medium.obj", "Asteroid5High.obj"};
    const std::array<std::string, 3> asteroid6{"Asteroid6Low.obj", "Asteroid6Medium.obj", "Asteroid6High.obj"};
    // The stargate's high slot reuses the medium file, so its visibility radius is measured on
    // that file.
    const std::array<std::string, 3> stargate{"StargateLow.obj", "StargateMedium.obj", "StargateMedium.obj"};
    // The combo starter's scale lies just below the floats nearest to 1.35 and 1.44.
    const float comboXZ = std::nextafter(1.35f, 0.0f);
    const float comboY = std::nextafter(1.44f, 0.0f);

    std::vector<Row> rows;
    rows.push_back(fixed("Ship", -1, "", 3.0f, 0, kWhite, Build::DiffuseOnly,
                         {"spaceship_perspektivisch.obj", "", ""}, false, "ship.png", "", glm::mat4(1.0f)));
    // Read right to left, the arrow is turned 90 degrees about x, then 180 degrees about y, lifted
    // one unit, and finally scaled by 0.25 as a whole, so the lift ends up as 0.25 units.
    rows.push_back(fixed("Arrow", 0, "", 0.8f, 2, kWhite, Build::OneModel, {"arrow2.obj", "", ""}, false,
                         "arrow2.png", "normals_neutral.png", S(0.25f) * T(0, 1, 0) * Ry(180) * Rx(90)));
    rows.push_back(fixed("Blocker", 0, "CollisionBlocker.lua", 0.5f, 2, glm::vec4(1, 1, 1, 0.33f),
                         Build::OneModel, {"Blocker.obj", "", ""}, false, "Blocker.png", "normals_neutral.png",
                         T(0, 0.05f, 0) * Ry(180)));
    const char* itemNames[6] = {"ItemRed", "ItemOrange", "ItemYellow", "ItemGreen", "ItemBlue", "ItemPurple"};
    // Codes 1 to 6 take lane colours 1 to 6 at 30 % of their alpha, the same codes that
    // EntityPlacement maps to these names.
    for (int k = 1; k <= 6; ++k)
        rows.push_back(lane(itemNames[k - 1], k, "PickupItemColor.lua", 1.0f, 1, k, 0.3f, Build::DiffuseOnly,
                            {"colorpickup.obj", "", ""}, "colorpickup.png", item));
    rows.push_back(fixed("ItemBlack", 7, "PickupItemBlack.lua", 1.0f, 4, kWhite, Build::DiffuseOnly,
                         {"lsditem.obj", "", ""}, false, "lsditem.png", "", item));
    rows.push_back(fixed("ItemRocket", 8, "PickupItemRocket.lua", 1.0f, 0, kRocketRed, Build::OneModel,
                         {"Rocket.obj", "", ""}, true, "white.png", "RocketNormal.png", T(0, 0.6f, 0) * S(0.4f)));
    // Shares the rocket item's model and look but is turned -90 degrees about x and runs Void.lua.
    rows.push_back(fixed("Rocket", 8, "Void.lua", 1.0f, 0, kRocketRed, Build::OneModel, {"Rocket.obj", "", ""},
                         true, "white.png", "RocketNormal.png", T(0, 0.6f, 0) * Rx(-90) * S(0.4f)));
    rows.push_back(fixed("ItemShield", 9, "PickupItemShield.lua", 1.0f, 1, glm::vec4(0, 0.5f, 0.5f, 0.3f),
                         Build::DiffuseOnly, {"shield_powerUp.obj", "", ""}, false, "white.png", "", item));
    rows.push_back(fixed("ItemComboStarter", 13, "PickupItemComboStarter.lua", 1.0f, 1, glm::vec4(1, 1, 1, 0.2f),
                         Build::DiffuseOnly, {"comboitem.obj", "", ""}, false, "comboitem.png", "",
                         S(comboXZ, comboY, comboXZ)));
    // The seven background rows share radius 3.1, material 3, three models with tangents and a
    // threefold scale. The asteroids differ only in diffuse texture, except BackgroundAsteroid3,
    // which uses the Asteroid6 models. The asteroids have colour code 10 and the stargate 46.
    const struct {
        const char* name;
        const std::array<std::string, 3>* models;
        const char* diffuse;
        const char* normal;
        int code;
    } background[] = {
        {"BackgroundAsteroid1", &asteroid5, "Asteroid5Diffuse.png", "Asteroid5Normal.png", 10},
        {"BackgroundAsteroid4", &asteroid5, "Asteroid5Diffuse_lava.png", "Asteroid5Normal.png", 10},
        {"BackgroundAsteroid2", &asteroid5, "Asteroid5Diffuse_ice.png", "Asteroid5Normal.png", 10},
        {"BackgroundAsteroid5", &asteroid5, "Asteroid5Diffuse_crystal.png", "Asteroid5Normal.png", 10},
        {"BackgroundAsteroid6", &asteroid5, "Asteroid5Diffuse_sand.png", "Asteroid5Normal.png", 10},
        {"BackgroundAsteroid3", &asteroid6, "Asteroid6Diffuse.png", "Asteroid6Normal.png", 10},
        {"BackgroundStargate", &stargate, "StargateDiffuse.png", "StargateNormal.png", 46},
    };
    for (const auto& b : background)
        rows.push_back(fixed(b.name, b.code, "Void.lua", 3.1f, 3, kWhite, Build::ThreeModels, *b.models, true,
                             b.diffuse, b.normal, S(3.0f)));
    rows.push_back(fixed("ItemLife", 11, "PickupItemLife.lua", 1.0f, 1, kLifeGreen, Build::DiffuseOnly,
                         {"life.obj", "", ""}, false, "life.png", "", item));
    // The three void.obj lane rows use lane colour 6 at full alpha.
    rows.push_back(lane("DecalSpeedDown", 12, "DecalSpeedDown.lua", 1.0f, 1, 6, 1.0f, Build::DiffuseOnly,
                        {"void.obj", "", ""}, "white.png", item));
    rows.push_back(fixed("ItemCoin", 14, "PickupItemCoin.lua", 1.0f, 0, kWhite, Build::OneModel,
                         {"coin.obj", "", ""}, false, "coin.png", "normals_neutral.png", item));
    rows.push_back(lane("DecalSpeedUp", 15, "DecalSpeedUp.lua", 1.0f, 1, 6, 1.0f, Build::DiffuseOnly,
                        {"void.obj", "", ""}, "white.png", item));
    // The zero scale collapses the drawn model to a point, while the type keeps its 5-unit
    // collision radius.
    rows.push_back(fixed("AsteroidDestroyer", 16, "Void.lua", 5.0f, 0, kRocketRed, Build::OneModel,
                         {"Rocket.obj", "", ""}, true, "white.png", "RocketNormal.png",
                         T(0, 0.6f, 0) * Rx(-90) * S(0.0f)));
    rows.push_back(lane("Level", 17, "Level.lua", 1.0f, 1, 6, 1.0f, Build::DiffuseOnly, {"void.obj", "", ""},
                        "white.png", item));
    rows.push_back(lane("Wormhole", 18, "Exit.lua", 1.0f, 1, 6, 1.0f, Build::DiffuseOnly, {"void.obj", "", ""},
                        "white.png", item));
    rows.push_back(fixed("ItemRainbow", 19, "PickupItemRainbow.lua", 1.0f, 0, kLifeGreen, Build::OneModel,
                         {"rainbow.obj", "", ""}, false, "rainbow.png", "normals_neutral.png", item));
    return rows;
}

} // namespace

const std::vector<EntityTypeTable::Row>& EntityTypeTable::rows()
{
    // A function-local static, built on the first call and shared after that.
    static const std::vector<Row> table = buildRows();
    return table;
}

const std::vector<EntityTypeTable::Decal>& EntityTypeTable::decals()
{
    // Fields: target type, texture, length, offset, start alpha, end alpha, and the row after
    // whose registration the decal is attached. The target must be registered by then;
    // DecalSpeedDown is attached after ItemCoin, a later row.
    static const std::vector<Decal> table = {
        {"Blocker", "Warning.png", 40.0f, -40.0f, 0.0f, 1.0f, "Blocker"},
        {"DecalSpeedDown", "Backward.png", 5.0f, 0.0f, 1.0f, 1.0f, "ItemCoin"},
        {"DecalSpeedUp", "Forward.png", 5.0f, 0.0f, 1.0f, 1.0f, "DecalSpeedUp"},
    };
    return table;
}

glm::vec4 EntityTypeTable::colorOf(const Row& row, const std::vector<glm::vec4>& laneColors)
{
    if (row.laneColor <= 0)
        return row.color;
    // laneColor 3 with six lane colours picks laneColors[2], and a code beyond the list falls back
    // to white; either way the alpha is scaled, e.g. 1 × 0.3 = 0.3.
    glm::vec4 color = static_cast<std::size_t>(row.laneColor) <= laneColors.size() ? laneColors[row.laneColor - 1]
                                                                                   : kWhite;
    color.a *= row.alphaFactor;
    return color;
}

void EntityTypeTable::createEntityTypes(const std::vector<glm::vec4>& laneColors, EntityResourceLoader& loader)
{
    auto registry = Kit::Resource::NameManager<EntityType>::the();
    // The types hold models and textures: they go before the window system does.
    Kit::Resource::ReleaseRegistry::add("entity types",
                                        [] { Kit::Resource::NameManager<EntityType>::the()->clear(); });
    for (const Row& row : rows()) {
        EntityType::ConstVertexArrayObjectPtr models[3];
        // Only ThreeModels rows load slots 1 and 2, so the other rows' empty model names never
        // reach the loader.
        const int modelCount = row.build == Build::ThreeModels ? 3 : 1;
        for (int slot = 0; slot < modelCount; ++slot)
            models[slot] = row.withTangents ? loader.loadModelWithTangents(row.models[slot])
                                            : loader.loadModel(row.models[slot]);
        EntityType::ConstTexturePtr diffuse = loader.loadTexture(row.diffuseTexture);
        EntityType::ConstTexturePtr normal;
        // The normal map is loaded only when one is named, and DiffuseOnly builds do not use it.
        if (!row.normalTexture.empty())
            normal = loader.loadTexture(row.normalTexture);

        const glm::vec4 color = colorOf(row, laneColors);
        std::shared_ptr<EntityType> type;
        switch (row.build) {
        case Build::DiffuseOnly:
            type = std::make_shared<EntityType>(models[0], diffuse, row.collisionRadius, row.scriptName,
                                                row.modelMatrix, row.materialType, color, row.colorCode,
                                                EntityType::ENTITY_DEFAULT);
            break;
        case Build::OneModel:
            type = std::make_shared<EntityType>(models[0], diffuse, normal, row.collisionRadius, row.scriptName,
                                                row.modelMatrix, row.materialType, color, row.colorCode,
                                                EntityType::ENTITY_DEFAULT);
            break;
        case Build::ThreeModels:
            type = std::make_shared<EntityType>(models[0], models[1], models[2], diffuse, normal,
                                                row.collisionRadius, row.scriptName, row.modelMatrix,
                                                row.materialType, color, row.colorCode,
                                                EntityType::ENTITY_DEFAULT, true);
            break;
        }
        // EntityPlacement later takes raw pointers to the type registered here.
        registry->add(row.name, type);

        for (const Decal& decal : decals()) {
            if (decal.registeredAfter != row.name)
                continue;
            // The anisotropy setting is read for each decal at the moment it is attached.
            const float anisotropy = loader.decalAnisotropy();
            EntityType::ConstTexturePtr texture = loader.loadDecalTexture(decal.texture, anisotropy);
            // A decal whose target is not registered loads its texture but changes nothing.
            if (std::shared_ptr<EntityType> target = registry->query(decal.typeName)) {
                target->hasDecal = true;
                target->decalTexture = texture;
                target->decalLength = decal.length;
                target->decalOffset = decal.offset;
                target->decalStartAlpha = decal.startAlpha;
                target->decalEndAlpha = decal.endAlpha;
            }
        }
    }
}

std::shared_ptr<EntityType> EntityTypeTable::createFreeAsteroidType(EntityResourceLoader& loader)
{
    // A single-model, diffuse-only type with colour code -1 and no script, handed to the caller
    // and not registered by name.
    return std::make_shared<EntityType>(loader.loadModel("Asteroid_worst.obj"), loader.loadTexture("AsteroidDiffuse.png"),
                                        1.0f, std::string(), glm::mat4(1.0f), EntityType::MATERIAL_BASIC,
                                        glm::vec4(1.0f), -1, EntityType::ENTITY_DEFAULT);
}

void EntityTypeTable::createEntityTypes(const std::vector<glm::vec4>& laneColors)
{
    // The Kit loader builds the entity shader program in its constructor, so each call needs a
    // current OpenGL context.
    EntityResourceLoaderKit loader;
    createEntityTypes(laneColors, loader);
}

std::shared_ptr<EntityType> EntityTypeTable::createFreeAsteroidType()
{
    EntityResourceLoaderKit loader;
    return createFreeAsteroidType(loader);
}
