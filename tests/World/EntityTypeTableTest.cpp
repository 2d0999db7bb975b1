/*
 * Checks the entity type table without OpenGL. SetUp runs createEntityTypes with a CountingLoader
 * that returns nullptr for every model and texture and counts the names asked for. Each test then
 * reads the registered types through the name registry. The tests cover the order and behaviour
 * fields of the 29 rows, colours from the standard lane colours, model matrices, decal settings,
 * the files requested, and how ReleaseRegistry::releaseAll drops the types. Because the loader is
 * a fixture member, its counters start empty in each test.
 */
#include "Kit/Resource/NameManager.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "World/EntityResourceLoader.h"
#include "World/EntityTypeTable.h"
#include "World/WorldScene.h"

#include <gtest/gtest.h>

#include <map>

using Registry = Kit::Resource::NameManager<EntityType>;

namespace {

// Loads nothing (as when every file is missing) and counts what was asked for.
class CountingLoader : public EntityResourceLoader
{
public:
    // Each model request adds one to the count for its file name and yields no model.
    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) override
    {
        ++models[file];
        return nullptr;
    }
    EntityType::ConstVertexArrayObjectPtr loadModelWithTangents(const std::string& file) override
    {
        ++tangentModels[file];
        return nullptr;
    }
    EntityType::ConstTexturePtr loadTexture(const std::string& file) override
    {
        ++textures[file];
        return nullptr;
    }
    // Stores the anisotropy passed for each decal file rather than a count, so a repeated request
    // keeps only its last value.
    EntityType::ConstTexturePtr loadDecalTexture(const std::string& file, float anisotropy) override
    {
        decals[file] = anisotropy;
        return nullptr;
    }
    // Loading is expected to pass this 16 back into loadDecalTexture, as the decal test checks.
    float decalAnisotropy() override { return 16.0f; }

    std::map<std::string, int> models, tangentModels, textures;
    std::map<std::string, float> decals;
};

// One row of expected values; material is compared against the type's materialType.
struct Expected {
    const char* name;
    int code;
    const char* script;
    float radius;
    int material;
};

} // namespace

class EntityTypeTableTest : public ::testing::Test
{
protected:
    void SetUp() override { EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader); }
    static EntityType& type(const char* name)
    {
        auto found = Registry::the()->query(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    CountingLoader loader;
};

TEST_F(EntityTypeTableTest, RegistersAllTypesWithTheirBehaviour)
{
    // Listed in the order of EntityTypeTable::rows(), which the loop checks index by index; the
    // asteroids come as 1, 4, 2, 5, 6, 3.
    const Expected rows[] = {
        {"Ship", -1, "", 3, 0},
        {"Arrow", 0, "", 0.8f, 2},
        {"Blocker", 0, "CollisionBlocker.lua", 0.5f, 2},
        {"ItemRed", 1, "PickupItemColor.lua", 1, 1},
        {"ItemOrange", 2, "PickupItemColor.lua", 1, 1},
        {"ItemYellow", 3, "PickupItemColor.lua", 1, 1},
        {"ItemGreen", 4, "PickupItemColor.lua", 1, 1},
        {"ItemBlue", 5, "PickupItemColor.lua", 1, 1},
        {"ItemPurple", 6, "PickupItemColor.lua", 1, 1},
        {"ItemBlack", 7, "PickupItemBlack.lua", 1, 4},
        {"ItemRocket", 8, "PickupItemRocket.lua", 1, 0},
        {"Rocket", 8, "Void.lua", 1, 0},
        {"ItemShield", 9, "PickupItemShield.lua", 1, 1},
        {"ItemComboStarter", 13, "PickupItemComboStarter.lua", 1, 1},
        {"BackgroundAsteroid1", 10, "Void.lua", 3.1f, 3},
        {"BackgroundAsteroid4", 10, "Void.lua", 3.1f, 3},
        {"BackgroundAsteroid2", 10, "Void.lua", 3.1f, 3},
        {"BackgroundAsteroid5", 10, "Void.lua", 3.1f, 3},
        {"BackgroundAsteroid6", 10, "Void.lua", 3.1f, 3},
        {"BackgroundAsteroid3", 10, "Void.lua", 3.1f, 3},
        {"BackgroundStargate", 46, "Void.lua", 3.1f, 3},
        {"ItemLife", 11, "PickupItemLife.lua", 1, 1},
        {"DecalSpeedDown", 12, "DecalSpeedDown.lua", 1, 1},
        {"ItemCoin", 14, "PickupItemCoin.lua", 1, 0},
        {"DecalSpeedUp", 15, "DecalSpeedUp.lua", 1, 1},
        {"AsteroidDestroyer", 16, "Void.lua", 5, 0},
        {"Level", 17, "Level.lua", 1, 1},
        {"Wormhole", 18, "Exit.lua", 1, 1},
        {"ItemRainbow", 19, "PickupItemRainbow.lua", 1, 0},
    };
    ASSERT_EQ(EntityTypeTable::rows().size(), 29u);
    for (std::size_t i = 0; i < 29; ++i) {
        const Expected& e = rows[i];
        EXPECT_EQ(EntityTypeTable::rows()[i].name, e.name);
        EntityType& t = type(e.name);
        EXPECT_EQ(t.getColor(), e.code) << e.name;
        EXPECT_EQ(t.scriptName, e.script) << e.name;
        EXPECT_EQ(t.collisionRadius, e.radius) << e.name;
        EXPECT_EQ(t.materialType, e.material) << e.name;
        // Every type has entity class 0 and is visible.
        EXPECT_EQ(t.entityClass, 0) << e.name;
        EXPECT_TRUE(t.visible) << e.name;
        // Only rows 14 to 20, the six asteroids and the stargate, have levels of detail.
        EXPECT_EQ(t.hasLevelsOfDetail, i >= 14 && i <= 20) << e.name;
    }
}

TEST_F(EntityTypeTableTest, ColoursFollowTheLaneColours)
{
    // ItemRed's colour is the expected lane colour with its alpha set to 0.3.
    EXPECT_EQ(type("ItemRed").color, glm::vec4(1, 0.05f, 0.05f, 1.0f * 0.3f));
    EXPECT_EQ(type("ItemPurple").color, glm::vec4(1, 0.05f, 1, 1.0f * 0.3f));
    // The two speed decals, Level and Wormhole share ItemPurple's colour but with alpha 1.
    for (const char* name : {"DecalSpeedDown", "DecalSpeedUp", "Level", "Wormhole"})
        EXPECT_EQ(type(name).color, glm::vec4(1, 0.05f, 1, 1)) << name;
    // Blocker, ItemShield and ItemRainbow are checked against colours of their own.
    EXPECT_EQ(type("Blocker").color, glm::vec4(1, 1, 1, 0.33f));
    EXPECT_EQ(type("ItemShield").color, glm::vec4(0, 0.5f, 0.5f, 0.3f));
    EXPECT_EQ(type("ItemRainbow").color, glm::vec4(0, 0.5f, 0, 1));
}

TEST_F(EntityTypeTableTest, ModelMatricesPlaceTheModels)
{
    // Arrow: the unit lift comes before the quarter scale.
    EXPECT_EQ(type("Arrow").modelMatrix[3], glm::vec4(0, 0.25f, 0, 1));
    // AsteroidDestroyer collapses every model point onto the lifted origin.
    const glm::vec4 p = type("AsteroidDestroyer").modelMatrix * glm::vec4(3, -2, 7, 1);
    EXPECT_NEAR(glm::distance(p, glm::vec4(0, 0.6f, 0, 1)), 0.0f, 1e-6f);
    // Rocket: turned -90 degrees about x, so the model's +y points along -z.
    const glm::vec4 nose = type("Rocket").modelMatrix * glm::vec4(0, 1, 0, 0);
    EXPECT_NEAR(glm::distance(nose, glm::vec4(0, 0, -0.4f, 0)), 0.0f, 1e-6f);
    // ItemRocket's second column is a plain 0.4 scale of y, with no turn.
    EXPECT_EQ(type("ItemRocket").modelMatrix[1], glm::vec4(0, 0.4f, 0, 0));
    // Blocker: turned half way about y and lifted a little.
    const glm::vec4 front = type("Blocker").modelMatrix * glm::vec4(0, 0, 1, 1);
    EXPECT_NEAR(glm::distance(front, glm::vec4(0, 0.05f, -1, 1)), 0.0f, 1e-6f);
    // The stargate's matrix is a uniform scale of 3 with no translation.
    EXPECT_EQ(type("BackgroundStargate").modelMatrix, glm::mat4(glm::vec4(3, 0, 0, 0), glm::vec4(0, 3, 0, 0),
                                                                glm::vec4(0, 0, 3, 0), glm::vec4(0, 0, 0, 1)));
    // 1.35 and 1.44 have no exact float. The stored values are the floats one step below 1.35f and
    // 1.44f, so nextafter towards 2 turns them into exactly those.
    const glm::mat4& combo = type("ItemComboStarter").modelMatrix;
    EXPECT_LT(combo[0][0], 1.35f);
    EXPECT_EQ(std::nextafter(combo[0][0], 2.0f), 1.35f);
    EXPECT_EQ(std::nextafter(combo[1][1], 2.0f), 1.44f);
    EXPECT_EQ(combo[2][2], combo[0][0]);
    // Ship uses its model unchanged.
    EXPECT_EQ(type("Ship").modelMatrix, glm::mat4(1.0f));
}

TEST_F(EntityTypeTableTest, DecalsAreSetOnThreeTypes)
{
    EntityType& blocker = type("Blocker");
    EXPECT_TRUE(blocker.hasDecal);
    // The blocker's decal is 40 long with offset -40 and fades from alpha 0 to 1.
    EXPECT_EQ(blocker.decalLength, 40.0f);
    EXPECT_EQ(blocker.decalOffset, -40.0f);
    EXPECT_EQ(blocker.decalStartAlpha, 0.0f);
    EXPECT_EQ(blocker.decalEndAlpha, 1.0f);
    for (const char* name : {"DecalSpeedDown", "DecalSpeedUp"}) {
        EntityType& decal = type(name);
        EXPECT_TRUE(decal.hasDecal) << name;
        // Both speed decals are 5 long, have no offset and are fully opaque from start to end.
        EXPECT_EQ(decal.decalLength, 5.0f);
        EXPECT_EQ(decal.decalOffset, 0.0f);
        EXPECT_EQ(decal.decalStartAlpha, 1.0f);
        EXPECT_EQ(decal.decalEndAlpha, 1.0f);
    }
    EXPECT_FALSE(type("ItemCoin").hasDecal);
    // Three decal textures are requested, each with the 16 that decalAnisotropy returned.
    EXPECT_EQ(loader.decals, (std::map<std::string, float>{
                                 {"Warning.png", 16.0f}, {"Backward.png", 16.0f}, {"Forward.png", 16.0f}}));
}

TEST_F(EntityTypeTableTest, AsksForTheNamedFilesAndGoesOnWhenTheyAreMissing)
{
    // Tangent models: Rocket.obj three times, the asteroid and stargate levels.
    EXPECT_EQ(loader.tangentModels["Rocket.obj"], 3);
    EXPECT_EQ(loader.tangentModels["Asteroid5High.obj"], 5);
    EXPECT_EQ(loader.tangentModels["Asteroid6Low.obj"], 1);
    EXPECT_EQ(loader.tangentModels["StargateMedium.obj"], 2);
    EXPECT_EQ(loader.models["void.obj"], 4);
    EXPECT_EQ(loader.models["colorpickup.obj"], 6);
    // Rocket.obj is requested only through the tangent path, never as a plain model.
    EXPECT_EQ(loader.models.count("Rocket.obj"), 0u);
    EXPECT_EQ(loader.textures["normals_neutral.png"], 4);
    EXPECT_EQ(loader.textures["Asteroid5Normal.png"], 5);
    // Every type is registered, with empty models and textures.
    EXPECT_EQ(type("Ship").models[0], nullptr);
    EXPECT_EQ(type("Ship").diffuseTexture, nullptr);
}

TEST_F(EntityTypeTableTest, TheTypesGoWithTheKitsCachesBeforeTheWindowSystemDoes)
{
    // The types hold models and textures, so the window's release before it
    // shuts down must take them too; a new start registers them again.
    ASSERT_GT(Registry::the()->size(), 0u);
    // A weak_ptr taken from the registry shows whether anything else keeps the type alive after
    // the release.
    std::weak_ptr<EntityType> blocker = Registry::the()->query("Blocker");
    ASSERT_FALSE(blocker.expired());
    Kit::Resource::ReleaseRegistry::releaseAll();
    EXPECT_EQ(Registry::the()->size(), 0u);
    // releaseAll empties the registry and the type is destroyed, so no other owner held it.
    EXPECT_TRUE(blocker.expired());
    // Loading again with the same loader registers the types anew.
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
    EXPECT_TRUE(Registry::the()->query("Blocker"));
}
