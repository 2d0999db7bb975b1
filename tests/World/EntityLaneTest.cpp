/*
 * Exercises lane-bound entities on two chained straight tracks built by the fixture. The tests
 * cover copies for animation, the order of the model matrix, movement across a lane boundary,
 * speed and timer updates, positions sampled both ways along the chain, and steps over rings of
 * very short lanes. Each test builds its own EntityLane or EntityPosition on the fixture's lanes.
 * It then reads the public fields mLane, mDelta, mSpeed and mTimer after update or
 * ControlEntity::update.
 */
#include "WorldObjectsFixture.h"
#include "WorldObjectsTestSupport.h"

#include "World/ControlEntity.h"
#include "World/EntityLane.h"
#include "World/EntityPosition.h"
#include "World/Lane.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace WorldObjectsTest;

namespace {

// Builds a basic-material type whose model matrix is only a uniform scale by s, so the type adds
// no translation to an entity's matrices.
std::shared_ptr<EntityType> scaledType(float s)
{
    return std::make_shared<EntityType>(1.0f, "", glm::scale(glm::mat4(1.0f), glm::vec3(s)),
                                        EntityType::MATERIAL_BASIC, glm::vec4(1.0f), -1);
}

} // namespace

class EntityLaneTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Chunk* chunk = addChunk(0);
        first = addStraightTrack(chunk, 100, 1);
        // The second track starts where the first ends at x = 100 and runs to x = 300, 200 long.
        // setSuccessor chains it after the first, so an entity on the first lane can move onto the
        // second track's lane.
        second = chunk->createTrack({100, 0, 0, 0, 1, 0, 300, 0, 0, 0, 1, 0}, 1, {0}, false);
        first->setSuccessor(second, 0, 0);
    }
    Track* first = nullptr;
    Track* second = nullptr;
};

TEST_F(EntityLaneTest, IdsCountUpAndCopiesArePlainEntities)
{
    auto type = scaledType(1.0f);
    EntityLane a(type.get(), glm::mat4(1.0f), first->getLanes()[0], 0.5f);
    CapturedStdout out;
    // The copy draws a fresh id from the shared counter, so its id is one above a's. It is a plain
    // Entity rather than an EntityLane and has no octree item, and the test expects copying to
    // print nothing.
    std::unique_ptr<Entity> copy = a.getCopyForAnimation();
    EXPECT_EQ(copy->getId(), a.getId() + 1);
    EXPECT_EQ(dynamic_cast<EntityLane*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getSpoctreeDataitem(), nullptr);
    EXPECT_EQ(out.text(), "");
    const glm::mat4 before = copy->getPositionMatrix();
    // A plain Entity has no lane to move along, so update leaves its position matrix as it was.
    copy->update(1.0f);
    EXPECT_EQ(copy->getPositionMatrix(), before);
}

TEST_F(EntityLaneTest, ModelMatrixAppliesScaleThenTypeThenPosition)
{
    auto half = scaledType(0.5f);
    Entity e(half.get(), glm::mat4(1.0f));
    // The type halves and the entity doubles, and the model matrix is position * type matrix *
    // scale, so 0.5 * 2 gives the identity.
    e.setScale(glm::vec3(2.0f));
    EXPECT_EQ(e.getModelMatrix(), glm::mat4(1.0f));

    glm::mat4 position = glm::translate(glm::mat4(1.0f), glm::vec3(4, 5, 6));
    Entity flat(half.get(), position);
    // With zero scale the basis columns collapse, while column 3 still carries the translation of
    // position times the type matrix, here (4, 5, 6).
    flat.setScale(glm::vec3(0.0f));
    const glm::mat4 m = flat.getModelMatrix();
    EXPECT_EQ(m[0], glm::vec4(0.0f));
    EXPECT_EQ(m[2], glm::vec4(0.0f));
    EXPECT_EQ(m[3], (position * half->modelMatrix)[3]);
}

TEST_F(EntityLaneTest, MovesOnToTheSuccessorLaneAndStopsAtTheEnd)
{
    auto type = scaledType(1.0f);
    Lane* lane = first->getLanes()[0];
    EntityLane e(type.get(), lane->sampleAt(0.0f), lane, 0.0f);
    e.mSpeed = 50.0f;
    e.mAcceleration = 0.0f;
    e.update(2.5f); // delta 1.25 on the first lane (100 long): a quarter into the second (200 long)
    EXPECT_EQ(e.mLane, second->getLanes()[0]);
    // The 0.25 left over is kept as a fraction of the new lane rather than as 25 units of
    // distance, so x lands at 100 + 0.25 * 200 = 150.
    EXPECT_NEAR(e.mDelta, 0.25f, 0.01f);
    EXPECT_NEAR(e.getPositionVector().x, 150.0f, 1.0f);
    EXPECT_EQ(e.getPositionMatrix(), e.mLane->sampleAt(e.mDelta));

    // A step far past the end of a lane with no successor clamps delta at exactly 1 on that lane,
    // and with zero acceleration the speed does not change.
    e.update(100.0f);
    EXPECT_EQ(e.mLane, second->getLanes()[0]);
    EXPECT_EQ(e.mDelta, 1.0f);
    EXPECT_EQ(e.mSpeed, 50.0f);
}

TEST_F(EntityLaneTest, SpeedCapAndTimer)
{
    auto type = scaledType(1.0f);
    Lane* lane = first->getLanes()[0];
    EntityLane e(type.get(), lane->sampleAt(0.0f), lane, 0.0f);
    e.mAcceleration = 10.0f;
    e.mMaxSpeed = 12.0f;
    e.mTimer = 0.5f;
    // Acceleration 10 over a step of 0.2 raises the speed from 0 to 2, and the timer counts down
    // by the step from 0.5 to 0.3.
    ControlEntity::update(0.2f, &e);
    EXPECT_FLOAT_EQ(e.mSpeed, 2.0f);
    EXPECT_FLOAT_EQ(e.mTimer, 0.3f);
    ControlEntity::update(0.3f, &e); // a remaining time at or below the step stays
    EXPECT_FLOAT_EQ(e.mTimer, 0.3f);
    // A step of 5 would take the speed far past 12, so it is held at mMaxSpeed.
    ControlEntity::update(5.0f, &e);
    EXPECT_EQ(e.mSpeed, 12.0f);
}

TEST_F(EntityLaneTest, PositionsFollowTheChainBothWays)
{
    EntityPosition none;
    // An EntityPosition with no lane samples to the identity at any delta.
    EXPECT_EQ(none.getSample(0.3f), glm::mat4(1.0f));

    // Delta 0.25 minus 0.5 gives -0.25, which crosses back into the first lane and lands 0.25
    // before its end.
    EntityPosition p{second->getLanes()[0], 0.25f, glm::vec3(0, 2, 0)};
    const glm::mat4 back = p.getSample(-0.5f); // three quarters along the first lane
    glm::mat4 expected = first->getLanes()[0]->sampleAt(0.75f);
    // The offset (0, 2, 0) is applied in the sample's own frame, moving the point 2 units along
    // the frame's second column.
    expected[3] += 2.0f * expected[1];
    EXPECT_EQ(back, expected);
}

// A ring of very short lanes must not keep a step walking for ever: a lane
// shorter than 1e-4 moves nothing (like a lane of no length), and one step
// passes at most 1000 lanes, then rests at the end of the lane it reached.
// Ordinary steps across such lanes still carry the overshoot over.
TEST_F(EntityLaneTest, StepsEndOnRingsOfVeryShortLanes)
{
    struct Case {
        const char* name;
        float length;
        int ringSize;
        float speed;
        float expectedDelta;
        int expectedLane; // index in the ring
    };
    // In the last case, 2.5e-3 units over lanes 1e-3 long is delta 2.5 on lane 0, 1.5 on lane 1
    // and 0.5 on lane 2. The huge step stops on lane 1000 % 3 = 1 at delta 1, and the 1e-7 lanes
    // keep the entity at delta 0 on lane 0.
    const Case cases[] = {
        {"one lane of 1e-7 linked to itself", 1e-7f, 1, 50.0f, 0.0f, 0},
        {"two lanes of 1e-7 in a ring", 1e-7f, 2, 1e6f, 0.0f, 0},
        {"one lane of 1e-3 linked to itself", 1e-3f, 1, 1e6f, 1.0f, 0},
        {"three lanes of 1e-3 in a ring, a huge step", 1e-3f, 3, 1e30f, 1.0f, 1000 % 3},
        {"three lanes of 1e-3 in a ring, two and a half lanes", 1e-3f, 3, 2.5e-3f, 0.5f, 2},
    };
    auto type = scaledType(1.0f);
    float x0 = 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedStdout out;
        // Each case builds its ring in a new chunk 1000 units further along x, so cases never
        // share a chunk.
        Chunk* chunk = addChunk(x0);
        x0 += 1000.0f;
        std::vector<Lane*> ring;
        for (int i = 0; i < c.ringSize; ++i)
            ring.push_back(addStraightTrack(chunk, c.length, 1)->getLanes()[0]);
        for (int i = 0; i < c.ringSize; ++i)
            Lane::link(ring[i], ring[(i + 1) % c.ringSize]);

        EntityLane e(type.get(), ring[0]->sampleAt(0.0f), ring[0], 0.0f);
        e.mSpeed = c.speed;
        e.mAcceleration = 0.0f;
        ControlEntity::update(1.0f, &e);
        EXPECT_NEAR(e.mDelta, c.expectedDelta, 0.01f);
        EXPECT_EQ(e.mLane, ring[c.expectedLane]);
        EXPECT_EQ(e.getPositionMatrix(), e.mLane->sampleAt(e.mDelta));
        if (c.length < 1e-4f) {
            // Each lane shorter than 1e-4 logs one no-length warning when built, so the count
            // equals the ring size.
            EXPECT_EQ(out.count("Warning: Lane::Lane: the lane has no length"), c.ringSize);
        }
    }
}
