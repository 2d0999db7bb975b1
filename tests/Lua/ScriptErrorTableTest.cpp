// Every misuse of the game's class table that a script can commit, against the
// real classes: the error text the script gets, and that the refused call left
// the world as it was.
#include "LuaTestSupport.h"
#include "WorldObjectsFixture.h"

#include "Lua/Bind/Interpreter.h"
#include "Lua/Bind/TypeName.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "World/Lane.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the error table: a Lua snippet run in the fixture's shared interpreter, and the exact
// error text it must return.
struct Case
{
    std::string script;
    std::string expected;
    // Set when the error begins with an object address that changes from run to run; only the text
    // after the closing parenthesis is then compared, through matchesWithAddress.
    bool address = false; // expected follows "(<address>)"
};

// "(0x...)" followed by the rest.
bool matchesWithAddress(const std::string& error, const std::string& rest)
{
    // The first ')' ends the address, so the rest may itself contain parentheses.
    const std::size_t close = error.find(')');
    // rfind with position 0 tests only the prefix "(0x"; the error also fails if it has no ')' or
    // if its tail differs from rest.
    if (error.rfind("(0x", 0) != 0 || close == std::string::npos || error.substr(close + 1) != rest)
        return false;
    // Every character from index 3 up to the ')' must be a lowercase hex digit. For example,
    // "(0x7f3a)abc" against "abc" gives close 7, the tail "abc" matches, and the first non-digit
    // from index 3 is the ')' at 7, so the result is true. An uppercase digit stops the scan early
    // and gives false.
    return error.find_first_not_of("0123456789abcdef", 3) == close;
}

// Two chunks, each with its own straight track, so that one track belongs to another chunk. There
// is one entity, and the interpreter's globals point at these objects.
class ScriptErrorTable : public WorldObjectsTest::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        system = std::make_unique<LuaSystem>();
        chunk = addChunk(0.0f);
        track = addStraightTrack(chunk, 100.0f);
        otherChunk = addChunk(1000.0f);
        otherTrack = addStraightTrack(otherChunk, 100.0f);
        // Puts one entity on lane 0 so that scripts have a real entity to pass, and the test has
        // an entity count to compare afterwards.
        track->addEntity(10, 0, 0.0f, 1);
        // The entity just added is the last one in the chunk's list.
        entity = chunk->getAllEntities().back();
        interpreter = std::make_unique<Bind::Interpreter>();
        interpreter->setObject("chunk", chunk);
        interpreter->setObject("track", track);
        interpreter->setObject("otherTrack", otherTrack);
        interpreter->setObject("entity", entity);
        interpreter->setObject("lane", track->getLanes()[0]);
        // Registered under the base type, so scripts reach state only through ScriptGameState's
        // bound methods.
        interpreter->setObject<ScriptGameState>("state", &state);
        // The lambda captures this, so TearDown clears the source before the fixture and its combo
        // manager are destroyed.
        LuaComboManager::setSource([this] { return combo; });
    }

    void TearDown() override { LuaComboManager::setSource(nullptr); }

    std::unique_ptr<LuaSystem> system;
    Chunk* chunk = nullptr;
    Track* track = nullptr;
    Chunk* otherChunk = nullptr;
    Track* otherTrack = nullptr;
    Entity* entity = nullptr;
    LuaTest::FakeGameState state;
    // A shared pointer, because the combo source hands it out on each call.
    std::shared_ptr<LuaTest::FakeComboManager> combo = std::make_shared<LuaTest::FakeComboManager>();
    std::unique_ptr<Bind::Interpreter> interpreter;
};

TEST_F(ScriptErrorTable, EachMisuseRaisesItsErrorAndChangesNothing)
{
    const std::string newIndex = "__newindex metamethod not implemented";
    // All cases run one after another in the same interpreter, so no case may leave anything
    // behind. A colon call passes the receiver as an extra argument: SLB.Audio:play('Crash.wav')
    // counts 2. A negative lane reaches the game as an unsigned 32-bit value, so -1 is reported as
    // 4294967295 and -2 as 4294967294.
    const std::vector<Case> cases = {
        // The object of a method call.
        {"SLB.Track.getType()", "Invalid object for this method"},
        {"SLB.Track.getType(nil)", "Invalid object for this method"},
        {"SLB.Track.getType(chunk)", "Invalid object for this method"},
        {"SLB.Track.getType(5)", "Invalid object for this method"},
        {"SLB.Track.getType({})", "Invalid object for this method"},
        {"SLB.Track.getType(nil, 1, 2)", "Invalid object for this method"},
        {"SLB.Track.getType(SLB.Track)", "Expected object of type Track at #1"},
        {"SLB.Entity.getEntityType(SLB.Chunk)", "Expected object of type Chunk at #1"},
        {"state.showMessage('x', 1)", "Invalid object for this method"},
        // The number of arguments.
        {"track:getType(1)", "Error number of arguments (given 1 -> expected 0)"},
        {"track:getColor()", "Error number of arguments (given 0 -> expected 1)"},
        {"track:addEntity(1, 2, 3)", "Error number of arguments (given 3 -> expected 4)"},
        {"state:showMessage('x')", "Error number of arguments (given 1 -> expected 2)"},
        {"SLB.Audio:play('Crash.wav')", "Error number of arguments (given 2 -> expected 1)"},
        {"SLB.Debug.out()", "Error number of arguments (given 0 -> expected 1)"},
        {"SLB.StatsCollector.count('a')", "Error number of arguments (given 1 -> expected 2)"},
        {"SLB.ComboManager:activate()", "Error number of arguments (given 1 -> expected 0)"},
        // References and classes the table does not know.
        {"SLB.ComboManager.pickedUp(nil)", "Can not get a reference of class Entity"},
        {"SLB.ComboManager.pickedUp(track)", "Can not get a reference of class Entity"},
        {"chunk:createTrack({}, 6, {}, false)",
         "Unknown class " + Bind::readableTypeName(typeid(std::vector<float>))},
        {"track:getSample(0)", "Unknown class " + Bind::readableTypeName(typeid(glm::mat4))},
        // Constructors, assignments, properties.
        {"SLB.Track()", "ClassInfo 'Track' is abstract ( or doesn't have a constructor ) "},
        {"SLB.ComboManager()", "ClassInfo 'ComboManager' is abstract ( or doesn't have a constructor ) "},
        {"track.level = 3", newIndex, true},
        {"SLB.Track.getType = nil", newIndex, true},
        {"return SLB.Vec3.x", "Invalid object to get a property from"},
        {"SLB.Vec3.y = 1", "Invalid object to set a property from"},
        {"SLB.Debug.out(nil)", "Expected a string at #1 (got nil)"},
        {"SLB.Audio.play(track)", "Expected a string at #1 (got userdata)"},
        // Calls the game refuses because they would break the world.
        {"track:getColor(6)", "Track::getColor: lane 6 does not exist (the track has 6 lanes)"},
        {"track:getColor(-1)", "Track::getColor: lane 4294967295 does not exist (the track has 6 lanes)"},
        {"track:addEntity(10, 6, 0, 1)", "Track::addEntity: lane 6 does not exist (the track has 6 lanes)"},
        {"track:addEntity(10, -1, 0, 0)", "Track::addEntity: lane 4294967295 does not exist (the track has 6 lanes)"},
        {"track:setSuccessor(nil, 0, 0)", "Track::setSuccessor: the next track can not be nil"},
        {"track:setSuccessor(chunk, 0, 0)", "Track::setSuccessor: the next track can not be nil"},
        {"track:setSuccessor(otherTrack, 6, 0)", "Track::setSuccessor: lane 6 does not exist (the track has 6 lanes)"},
        {"track:setSuccessor(otherTrack, 0, -2)",
         "Track::setSuccessor: lane 4294967294 does not exist (the track has 6 lanes)"},
        {"chunk:setLastTrack(nil)", "Chunk::setLastTrack: the last track can not be nil"},
        {"chunk:setLastTrack(otherTrack)", "Chunk::setLastTrack: the track does not belong to this chunk"},
    };

    // The entity count before the table. The calls the game refuses include addEntity, and these
    // must not add anything.
    const std::size_t entities = chunk->getAllEntities().size();
    for (const Case& c : cases) {
        // run returns the error text, or nothing when the script succeeds. "(no error)" turns an
        // unexpected success into a visible mismatch.
        const std::string error = interpreter->run(c.script).value_or("(no error)");
        if (c.address)
            EXPECT_TRUE(matchesWithAddress(error, c.expected)) << c.script << ": " << error;
        else
            EXPECT_EQ(error, c.expected) << c.script;
    }
    // Each refused mutating call (addEntity, setLastTrack, setSuccessor, pickedUp, showMessage) is
    // checked here for leaving no trace in the world or the fakes.
    EXPECT_EQ(chunk->getAllEntities().size(), entities);
    EXPECT_EQ(chunk->getLastTrack(), track);
    EXPECT_EQ(track->getLanes()[0]->getSuccessor(), nullptr);
    EXPECT_TRUE(combo->picked.empty());
    EXPECT_TRUE(state.messages.empty());
}

// Each bound class exposes only its own methods. A name from another class reads as nil instead of
// raising a binding error.
TEST_F(ScriptErrorTable, ClassesHaveNoInheritanceAndUnknownNamesAreNil)
{
    // A method of another class is not there; calling it is the language's own error.
    ASSERT_FALSE(interpreter->run("assert(lane.getEntityType == nil); assert(track.getTrack == nil)").has_value());
    // value_or("") keeps find well-defined if the call unexpectedly succeeds.
    const std::string error = interpreter->run("lane:getEntityType()").value_or("");
    EXPECT_NE(error.find("attempt to call method 'getEntityType' (a nil value)"), std::string::npos) << error;
}

TEST_F(ScriptErrorTable, TheRightCallsStillWorkAfterErrors)
{
    // An out-of-range lane first raises an error, to show that a refused call does not disable the
    // interpreter.
    ASSERT_TRUE(interpreter->run("track:getColor(99)").has_value());
    // Lane 5 is the last valid lane of the fixture's six-lane track. The lane's track is read back
    // through the lane object.
    ASSERT_FALSE(interpreter->run("c = track:getColor(5); t = lane:getTrack():getType()").has_value());
    // number reads a global that the script set. Lua numbers come back as doubles.
    EXPECT_EQ(interpreter->number("c"), 5.0);
    EXPECT_EQ(interpreter->number("t"), 0.0);
}

} // namespace
