/*
 * Tests Entity and EntityType directly, without a world: id assignment and copies for animation,
 * how the model matrix combines position, type matrix and scale, the debug message of the plain
 * copy constructor, and EntityType::setUniformScale.
 */
#include "World/Entity.h"
#include "World/EntityType.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace WorldTest;

namespace {

// Builds a type with the given model matrix and colour code 3; the last test checks that getColor
// and collisionRadius report these arguments back.
EntityType typeWith(const glm::mat4& model)
{
    return EntityType(1.0f, "Item.lua", model, EntityType::MaterialType{}, glm::vec4(1.0f), 3);
}

} // namespace

TEST(Entity, IdsGrowAndCopiesTakeTheNextOne)
{
    EntityType type = typeWith(glm::mat4(1.0f));
    Entity a(&type, glm::mat4(1.0f));
    Entity b(&type, glm::mat4(1.0f));
    EXPECT_EQ(b.getId(), a.getId() + 1);
    // The shared counter sNextID holds the last id handed out, so it equals b's id.
    EXPECT_EQ(Entity::sNextID, b.getId());

    b.setRotationSpeed(45.0f);
    b.setScale({2, 3, 4});
    CapturedStdout quiet;
    // A copy for animation keeps the type and scale but starts without spin, with speed 0 and a
    // zero axis. A newly built entity instead has the axis (1, 0, 0).
    const std::unique_ptr<Entity> copy = b.getCopyForAnimation();
    EXPECT_EQ(quiet.text(), "");
    EXPECT_EQ(copy->getId(), b.getId() + 1);
    EXPECT_EQ(copy->getEntityType(), &type);
    EXPECT_EQ(copy->getScale(), glm::vec3(2, 3, 4));
    EXPECT_EQ(copy->getRotationSpeed(), 0.0f);
    EXPECT_EQ(copy->getRotationAxis(), glm::vec3(0.0f));
    EXPECT_EQ(copy->getSpoctreeDataitem(), nullptr);
    EXPECT_EQ(a.getRotationAxis(), glm::vec3(1, 0, 0));
}

TEST(Entity, ModelMatrixAppliesScaleThenTypeThenPosition)
{
    struct Case {
        const char* name;
        glm::mat4 position;
        glm::mat4 model;
        glm::vec3 scale;
        glm::mat4 expected;
    };
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
    const glm::mat4 lift = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f, 0));
    // In the zero-scale case only column 3 remains: the position's (5, 6, 7) plus the type's lift
    // of 0.6 in y gives (5, 6.6, 7).
    const Case cases[] = {
        {"scales cancel", glm::mat4(1.0f), glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)), {2, 2, 2}, glm::mat4(1.0f)},
        {"zero scale keeps the origin", place, lift, {0, 0, 0},
         glm::mat4(glm::vec4(0), glm::vec4(0), glm::vec4(0), glm::vec4(5, 6.6f, 7, 1))},
        {"general", place, lift * glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0, 1, 0)), {1, 2, 3},
         place * lift * glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0, 1, 0)) *
             glm::scale(glm::mat4(1.0f), glm::vec3(1, 2, 3))},
    };
    for (const Case& c : cases) {
        EntityType type = typeWith(c.model);
        Entity e(&type, c.position);
        e.setScale(c.scale);
        // Compared with a tolerance, since products of rotation and scale matrices need not match
        // bit for bit.
        EXPECT_LT(maxDifference(e.getModelMatrix(), c.expected), 1e-5f) << c.name;
    }
}

TEST(Entity, PlainCopyTellsTheDebugChannel)
{
    EntityType type = typeWith(glm::mat4(1.0f));
    Entity a(&type, glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)));
    CapturedStdout out;
    // The plain copy constructor prints the debug line once and still copies the position.
    Entity b(a);
    EXPECT_EQ(out.count("Debug:   Don't call me directly!"), 1);
    EXPECT_EQ(b.getPositionVector(), glm::vec3(1, 2, 3));

    // The two-argument copy constructor prints nothing, so the count stays 1, and setMatrix and
    // setPositionMatrix give equal position matrices.
    Entity c(a, true);
    c.setMatrix(glm::mat4(2.0f));
    Entity d(a, true);
    d.setPositionMatrix(glm::mat4(2.0f));
    EXPECT_EQ(c.getPositionMatrix(), d.getPositionMatrix());
    EXPECT_EQ(out.count("Don't call me directly!"), 1);
}

TEST(EntityType, UniformScaleKeepsTheTranslation)
{
    EntityType type = typeWith(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f, 0)), glm::vec3(0.65f)));
    // The existing 0.65 scale times 2 gives 1.3 on the diagonal, and the translation column keeps
    // its 0.6 lift.
    type.setUniformScale(2.0f);
    EXPECT_FLOAT_EQ(type.modelMatrix[0][0], 1.3f);
    EXPECT_FLOAT_EQ(type.modelMatrix[1][1], 1.3f);
    EXPECT_FLOAT_EQ(type.modelMatrix[2][2], 1.3f);
    EXPECT_EQ(type.modelMatrix[3], glm::vec4(0, 0.6f, 0, 1));
    // A factor of 0 zeroes the basis columns but leaves the collision radius and colour code
    // unchanged.
    type.setUniformScale(0.0f);
    EXPECT_EQ(type.modelMatrix[0], glm::vec4(0.0f));
    EXPECT_EQ(type.collisionRadius, 1.0f);
    EXPECT_EQ(type.getColor(), 3);
}
