/*
 * Checks the entity type name registry and the entity type itself. Lookups must match the exact,
 * case-sensitive name. Adding a name twice replaces the old type and releases it. The two
 * constructors fill their fields as shown, and setUniformScale rescales the model matrix while
 * leaving its translation in place.
 */
#include "WorldObjectsTestSupport.h"

#include "Kit/Resource/NameManager.h"
#include "World/EntityType.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

using Registry = Kit::Resource::NameManager<EntityType>;

namespace {

// Builds a shared type with null model and texture and a collision radius of 1. The colour code
// passed in is the value the tests read back with getColor.
std::shared_ptr<EntityType> plainType(int colorCode, const glm::mat4& matrix = glm::mat4(1.0f))
{
    return std::make_shared<EntityType>(nullptr, nullptr, 1.0f, "Void.lua", matrix, EntityType::MATERIAL_BASIC,
                                        glm::vec4(1.0f), colorCode, EntityType::ENTITY_DEFAULT);
}

} // namespace

TEST(EntityTypeRegistry, FindsTypesByExactNameOnly)
{
    // Captures stdout so the test can check that failed lookups print nothing.
    WorldObjectsTest::CapturedStdout out;
    auto registry = Registry::the();
    registry->add("ItemRed", plainType(1));
    EXPECT_EQ(registry->query("ItemRed")->getColor(), 1);
    EXPECT_EQ(registry->query("itemred"), nullptr);
    EXPECT_EQ(registry->query("NeverAdded"), nullptr);
    EXPECT_EQ(out.text(), "");
}

TEST(EntityTypeRegistry, AddReplacesAndReleasesTheOldType)
{
    auto registry = Registry::the();
    // The weak pointer watches the first type without keeping it alive. Once the scope ends, only
    // the registry holds it, so expired() after the second add shows the registry let it go.
    std::weak_ptr<EntityType> old;
    {
        auto first = plainType(5);
        old = first;
        registry->add("Twice", first);
    }
    registry->add("Twice", plainType(6));
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(registry->query("Twice")->getColor(), 6);
}

TEST(EntityType, ConstructorsFillTheSlotsTheyAreGiven)
{
    const glm::mat4 m(2.0f);
    EntityType diffuseOnly(nullptr, nullptr, 3.0f, "", m, EntityType::MATERIAL_COLORED, glm::vec4(0.5f), -1,
                           EntityType::ENTITY_DEFAULT);
    EXPECT_FALSE(diffuseOnly.hasLevelsOfDetail);
    EXPECT_EQ(diffuseOnly.normalTexture, nullptr);
    EXPECT_EQ(diffuseOnly.models[1], nullptr);
    EXPECT_EQ(diffuseOnly.models[2], nullptr);
    EXPECT_TRUE(diffuseOnly.visible);
    EXPECT_FALSE(diffuseOnly.hasDecal);
    EXPECT_EQ(diffuseOnly.visibilityRadius, -1.0f);
    EXPECT_EQ(diffuseOnly.getColor(), -1);
    EXPECT_EQ(diffuseOnly.collisionRadius, 3.0f);
    EXPECT_EQ(diffuseOnly.modelMatrix, m);

    // The longer constructor gives hasLevelsOfDetail even though every pointer is null. Its
    // trailing false makes the type invisible, and the decal alphas start at zero.
    EntityType threeModels(nullptr, nullptr, nullptr, nullptr, nullptr, 3.1f, "Void.lua", m,
                           EntityType::MATERIAL_ASTEROID, glm::vec4(1.0f), 46, EntityType::ENTITY_DEFAULT, false);
    EXPECT_TRUE(threeModels.hasLevelsOfDetail);
    EXPECT_FALSE(threeModels.visible);
    EXPECT_EQ(threeModels.getColor(), 46);
    EXPECT_EQ(threeModels.decalStartAlpha, 0.0f);
    EXPECT_EQ(threeModels.decalEndAlpha, 0.0f);
}

TEST(EntityType, UniformScaleKeepsTheLift)
{
    // The model matrix has a diagonal of 0.65 and a lift of (0, 0.6, 0). A scale of 2 multiplies
    // the diagonal to 1.3 and keeps column 3. A scale of 0 collapses every point onto the lift,
    // and the collision radius stays at its constructed 1.
    const glm::mat4 item = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f, 0)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.65f));
    auto type = plainType(1, item);
    type->setUniformScale(2.0f);
    EXPECT_FLOAT_EQ(type->modelMatrix[0][0], 1.3f);
    EXPECT_FLOAT_EQ(type->modelMatrix[1][1], 1.3f);
    EXPECT_FLOAT_EQ(type->modelMatrix[2][2], 1.3f);
    EXPECT_EQ(type->modelMatrix[3], glm::vec4(0, 0.6f, 0, 1));

    type->setUniformScale(0.0f);
    EXPECT_EQ(type->modelMatrix * glm::vec4(5, 5, 5, 1), glm::vec4(0, 0.6f, 0, 1));
    EXPECT_EQ(type->collisionRadius, 1.0f);
}
