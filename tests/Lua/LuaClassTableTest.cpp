// What the members of the class table do when scripts use them rightly.
#include "LuaTestSupport.h"
#include "WorldObjectsFixture.h"

#include "CapturedStdout.h"
#include "Kit/Utils/Log.h"
#include "Lua/Bind/Interpreter.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "StatsCollector.h"
#include "World/Lane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using TestSupport::CapturedStdout;

// Builds two chunks, the second at 1000, each with a straight track, plus an interpreter that sees
// them and the fake state under global names; run fails the test with the chunk and the error text
// on any Lua error.
class LuaClassTable : public WorldObjectsTest::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The LuaSystem is made before the interpreter, because the last test shows that an
        // interpreter made without a live LuaSystem has no classes and can't take objects.
        system = std::make_unique<LuaSystem>();
        first = addChunk(0.0f);
        firstTrack = addStraightTrack(first, 100.0f);
        second = addChunk(1000.0f);
        secondTrack = addStraightTrack(second, 100.0f, 4);
        interpreter = std::make_unique<Bind::Interpreter>();
        interpreter->setObject("first", first);
        interpreter->setObject("firstTrack", firstTrack);
        interpreter->setObject("second", second);
        interpreter->setObject("secondTrack", secondTrack);
        // The explicit type argument hands the fake over as the ScriptGameState class, so scripts
        // reach it through that class's members.
        interpreter->setObject<ScriptGameState>("state", &state);
    }

    // Clears the combo source that the combo test sets, because that source points at a local of
    // the test.
    void TearDown() override { LuaComboManager::setSource(nullptr); }

    void run(const std::string& chunk)
    {
        auto error = interpreter->run(chunk);
        EXPECT_FALSE(error.has_value()) << chunk << ": " << error.value_or("");
    }

    std::unique_ptr<LuaSystem> system;
    Chunk* first = nullptr;
    Track* firstTrack = nullptr;
    Chunk* second = nullptr;
    Track* secondTrack = nullptr;
    LuaTest::FakeGameState state;
    // Declared last, so it is destroyed first, before the state and the system whose objects it
    // holds.
    std::unique_ptr<Bind::Interpreter> interpreter;
};

TEST_F(LuaClassTable, ChunksAndTracksAnswerTheirQuestions)
{
    // A negative type is stored and read back unchanged as -1.
    secondTrack->setType(-1);
    secondTrack->setLevel(3);
    // first has no last track yet, so getLastTrack gives nil; the ids of the two chunks differ by
    // exactly one.
    run("noLast = first:getLastTrack()\n"
        "linked = second:getLastTrack():getPolylineResolution()\n"
        "id = second:getId() - first:getId()\n"
        "kind = secondTrack:getType(); level = secondTrack:getLevel()\n"
        "colors = ''\n"
        "for lane = 0, 3 do colors = colors .. secondTrack:getColor(lane) end");
    EXPECT_TRUE(interpreter->isNil("noLast"));
    EXPECT_EQ(interpreter->number("linked"), static_cast<double>(firstTrack->getPolylineResolution()));
    EXPECT_EQ(interpreter->number("id"), 1.0);
    EXPECT_EQ(interpreter->number("kind"), -1.0);
    EXPECT_EQ(interpreter->number("level"), 3.0);
    // Lane i of the second track has colour i, so the four colours join to "0123".
    EXPECT_EQ(interpreter->text("colors"), "0123");
}

TEST_F(LuaClassTable, TracksPlaceEntitiesOnExistingSamplesOnly)
{
    // Rejected placements log, so the channels are muted around the script.
    Kit::Utils::muteChannels(true);
    const std::size_t before = first->getAllEntities().size();
    // Three of the five calls place an entity: samples 10 and 20 on lane 2 (the large third
    // argument doesn't stop it) and the last sample on lane 5; sample -1 and the sample equal to
    // the resolution lie outside the track.
    run("firstTrack:addEntity(10, 2, 0, 1)\n"
        "firstTrack:addEntity(20, 2, 12345.5, 1)\n"
        "firstTrack:addEntity(-1, 2, 0, 1)\n"
        "firstTrack:addEntity(firstTrack:getPolylineResolution(), 2, 0, 1)\n"
        "firstTrack:addEntity(firstTrack:getPolylineResolution() - 1, 5, 0, 14)");
    Kit::Utils::muteChannels(false);
    ASSERT_EQ(first->getAllEntities().size(), before + 3);
    const auto& placed = firstTrack->getLanes()[2]->getEntities();
    ASSERT_EQ(placed.size(), 2u);
    // Each lane entry pairs the entity with its sample.
    EXPECT_EQ(placed[0].second, 10);
    EXPECT_EQ(placed[1].second, 20);
    EXPECT_EQ(placed[0].first->getEntityType()->getColor(), 1);
    EXPECT_EQ(firstTrack->getLanes()[5]->getEntities().size(), 1u);
}

TEST_F(LuaClassTable, EntitiesLanesAndTypesLeadToEachOther)
{
    // Type code 5 gives an entity type whose colour reads back as 5.
    firstTrack->addEntity(10, 4, 0.0f, 5);
    Entity* item = first->getAllEntities().back();
    interpreter->setObject("item", item);
    interpreter->setObject("lane", firstTrack->getLanes()[1]);
    const glm::mat4 model = item->getEntityType()->modelMatrix;
    run("code = item:getEntityType():getColor()\n"
        "item:getEntityType():setUniformScale(2)\n"
        "resolution = lane:getTrack():getPolylineResolution()");
    EXPECT_EQ(interpreter->number("code"), 5.0);
    EXPECT_EQ(interpreter->number("resolution"), static_cast<double>(firstTrack->getPolylineResolution()));
    // setUniformScale(2) doubles the first column of the model matrix and leaves the translation
    // column alone.
    EXPECT_EQ(item->getEntityType()->modelMatrix[0], model[0] * 2.0f);
    EXPECT_EQ(item->getEntityType()->modelMatrix[3], model[3]);
    // The matrix is put back so that the doubled scale stays within this test.
    item->getEntityType()->modelMatrix = model;
}

TEST_F(LuaClassTable, LinkingTracksAndTheLastTrackOfAChunk)
{
    Track* spare = addStraightTrack(first, 30.0f, 2);
    // A last track is set first, so the script's setLastTrack(spare) shows as a change.
    first->setLastTrack(firstTrack);
    interpreter->setObject("spare", spare);
    // setSuccessor(secondTrack, 2, 0) links lane 2 to lane 0, so each lane i links to lane i - 2:
    // lane 5 goes to 3, and lane 1 gets none.
    run("firstTrack:setSuccessor(secondTrack, 2, 0)\n"
        "first:setLastTrack(spare)\n"
        "first:addEntity(10, 20, 30)");
    EXPECT_EQ(firstTrack->getLanes()[2]->getSuccessor(), secondTrack->getLanes()[0]);
    EXPECT_EQ(firstTrack->getLanes()[5]->getSuccessor(), secondTrack->getLanes()[3]);
    EXPECT_EQ(firstTrack->getLanes()[1]->getSuccessor(), nullptr);
    // The colours run on down the chain.
    EXPECT_EQ(secondTrack->getLanes()[0]->getColor(), 2u);
    EXPECT_EQ(first->getLastTrack(), spare);
    ASSERT_EQ(first->getAnimationEntities().size(), 1u);
    // first:addEntity(x, y, z) adds an animation entity whose position matrix holds (10, 20, 30)
    // in its translation column.
    EXPECT_EQ(glm::vec3(first->getAnimationEntities()[0]->getPositionMatrix()[3]), glm::vec3(10, 20, 30));
}

TEST_F(LuaClassTable, ServicesWithoutObjects)
{
    StatsCollector::reset();
    Kit::Utils::muteChannels(true);
    CapturedStdout out;
    // Debug.out prints numbers too; set stores 3.7 under Level as the text "3", and count adds 1
    // and the string '2' to make 3.
    run("SLB.Debug.out('plain line')\n"
        "SLB.Debug.out(12.5)\n"
        "SLB.StatsCollector.set('Level', 3.7)\n"
        "SLB.StatsCollector.count('ColorItems', 1)\n"
        "SLB.StatsCollector.count('ColorItems', '2')");
    Kit::Utils::muteChannels(false);
    // Debug output bypasses the (muted) channels and has no prefix.
    EXPECT_EQ(out.text(), "plain line\n12.5\n");
    // The keys come out with ColorItems before Level.
    EXPECT_EQ(StatsCollector::toJSON(), R"({"ColorItems": 3,"Level": "3"})");
    // The collector is global, so it is cleared before the next test.
    StatsCollector::reset();
}

TEST_F(LuaClassTable, TheGameStateAndTheComboManager)
{
    auto combo = std::make_shared<LuaTest::FakeComboManager>();
    // The lambda holds combo by reference, which works because the source is cleared within this
    // test and again in TearDown.
    LuaComboManager::setSource([&] { return combo; });
    firstTrack->addEntity(10, 0, 0.0f, 1);
    interpreter->setObject("item", first->getAllEntities().back());
    // The seconds come as the string '2.5' and arrive as 2.5; changeSkybox passes -1 through
    // unchanged.
    run("state:enableHueTurn(); state:enableAfterImage(); state:showMessage('Level ' .. 2, '2.5')\n"
        "state:changeSkybox(-1)\n"
        "SLB.ComboManager.pickedUp(item); SLB.ComboManager.activate()");
    EXPECT_EQ(state.hueTurns, 1);
    EXPECT_EQ(state.afterImages, 1);
    ASSERT_EQ(state.messages.size(), 1u);
    EXPECT_EQ(state.messages[0], "Level 2");
    EXPECT_EQ(state.lastSeconds, 2.5f);
    EXPECT_EQ(state.skyboxes, std::vector<int>{-1});
    // pickedUp records the id of the entity it is handed.
    EXPECT_EQ(combo->picked, std::vector<int>{first->getAllEntities().back()->getId()});
    EXPECT_EQ(combo->activations, 1);

    // Without a combo manager the calls say so and do nothing.
    LuaComboManager::setSource(nullptr);
    CapturedStdout out;
    // Each call prints one line, and the script runs on without an error.
    run("SLB.ComboManager.activate(); SLB.ComboManager.pickedUp(item)");
    EXPECT_EQ(out.count("LuaComboManager::activate: there is no combo manager"), 1) << out.text();
    EXPECT_EQ(out.count("LuaComboManager::pickedUp: there is no combo manager"), 1) << out.text();
}

TEST_F(LuaClassTable, InterpretersMadeBeforeTheTableHaveNoClasses)
{
    // Destroys the LuaSystem; the bare interpreter made after it can't take a Track, leaves the
    // global nil and finds SLB empty.
    system.reset();
    Bind::Interpreter bare;
    EXPECT_FALSE(bare.setObject("track", firstTrack));
    EXPECT_TRUE(bare.isNil("track"));
    EXPECT_FALSE(bare.run("assert(next(SLB) == nil)").has_value());
    // The interpreter made while the table existed keeps working.
    EXPECT_FALSE(interpreter->run("n = firstTrack:getPolylineResolution()").has_value());
}

} // namespace
