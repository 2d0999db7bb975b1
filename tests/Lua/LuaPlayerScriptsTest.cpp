// The ship and the scene as the collision and reward scripts see them, and the
// three runners that hand them over.
#include "LuaTestSupport.h"
#include "ShipFixture.h"

#include "CapturedStdout.h"
#include "Kit/Utils/Log.h"
#include "Lua/Bind/Interpreter.h"
#include "Lua/LuaScriptCall.h"
#include "Lua/LuaSystem.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using LuaTest::uniqueName;
using TestSupport::CapturedStdout;

class LuaPlayerScripts : public LuaTest::ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        // Scripts of the test's own, in a folder of their own.
        folder = std::make_unique<LuaTest::ScriptFolder>();
        Chunk* chunk = scene->mChunks.back();
        for (Entity* e : chunk->getAllEntities())
            if (e->getEntityType() && e->getEntityType()->getColor() == 1)
                item = e;
        ASSERT_NE(item, nullptr);
    }

    void TearDown() override { Settings<bool>::the()->set("MODES_ROZERIDU_ACTIVE", false); }

    // An interpreter with the ship as `player`.
    std::unique_ptr<Bind::Interpreter> withPlayer()
    {
        auto interpreter = std::make_unique<Bind::Interpreter>();
        interpreter->setObject("player", player);
        interpreter->setObject("scene", scene.get());
        return interpreter;
    }

    Entity* item = nullptr;
    std::unique_ptr<LuaTest::ScriptFolder> folder;
    LuaTest::FakeGameState state;
};

TEST_F(LuaPlayerScripts, ThePlayerMembersReachTheShip)
{
    auto lua = withPlayer();
    const auto run = [&](const std::string& chunk) {
        auto error = lua->run(chunk);
        EXPECT_FALSE(error.has_value()) << chunk << ": " << error.value_or("");
    };
    player->reset();
    run("lives = player:changeLives(-1); player:setMissile(2); player:changeMissile(-5); player:changeMissile(1)\n"
        "bar = player:changeBar(2, -0.25); player:setBar(0, 0.5)\n"
        "speed = player:setSpeed(20); faster = player:changeSpeed(2.5)\n"
        "score = player:changeScore(100.5)\n"
        "player:setShield(0); shield = player:getShield()\n"
        "player:setInvincible(); life = player:getShieldLife(); player:reduceShieldLife(5)\n"
        "missiles = player:getMissile(); level = scene:getLevel()\n"
        "laneTrack = player:getPositionLane():getTrack():getPolylineResolution()\n"
        "chunkId = player:getChunk():getId()");
    EXPECT_EQ(lua->number("lives"), 2.0);
    EXPECT_EQ(player->getLives(), 2u);
    EXPECT_EQ(player->getMissile(), 3);
    EXPECT_EQ(lua->number("missiles"), 3.0);
    EXPECT_EQ(lua->number("bar"), 0.75);
    EXPECT_EQ(player->getBar(0), 0.5f);
    EXPECT_EQ(lua->number("speed"), 20.0);
    EXPECT_EQ(lua->number("faster"), 22.5);
    EXPECT_EQ(lua->number("score"), 100.5);
    run("assert(shield == true)");
    EXPECT_EQ(lua->number("life"), 20.0);
    EXPECT_EQ(player->getShieldLife(), 15.0f);
    EXPECT_TRUE(player->getInvincible());
    EXPECT_EQ(lua->number("level"), static_cast<double>(scene->getLevel()));
    EXPECT_EQ(lua->number("laneTrack"), static_cast<double>(player->mLane->getTrack()->getPolylineResolution()));
    EXPECT_EQ(lua->number("chunkId"), static_cast<double>(player->getChunk()->getId()));

    // nil and false take the held shield away; 0 gives it.
    run("player:setShield(nil)");
    EXPECT_FALSE(player->getShield());
    run("player:setShield(false); player:setShield(0)");
    EXPECT_TRUE(player->getShield());
    run("player:activateDeath()");
    EXPECT_EQ(player->mDeathTimer, 2.5f);
}

TEST_F(LuaPlayerScripts, EdgeCasesOfThePlayerMembers)
{
    auto lua = withPlayer();
    Kit::Utils::muteChannels(true);
    // -1 is bar 4294967295: out of range, 0.
    EXPECT_FALSE(lua->run("outside = player:getBar(-1)").has_value());
    Kit::Utils::muteChannels(false);
    EXPECT_EQ(lua->number("outside"), 0.0);
    // A ship that is not flying keeps its score.
    player->mActive = false;
    EXPECT_FALSE(lua->run("dead = player:changeScore(10)").has_value());
    EXPECT_EQ(lua->number("dead"), -1.0);
    player->mActive = true;
    // Each hand-over is a fresh value; the Player offers no Entity members.
    EXPECT_FALSE(lua->run("assert(player:getPositionLane() ~= player:getPositionLane())\n"
                          "assert(player.getEntityType == nil)")
                     .has_value());
    // Lives never wrap: -1 is none, a huge count the largest, a fraction its whole part.
    EXPECT_FALSE(lua->run("player:setLives(-1)").has_value());
    EXPECT_EQ(player->getLives(), 0u);
    EXPECT_FALSE(lua->run("player:setLives(1e12)").has_value());
    EXPECT_EQ(player->getLives(), 4294967295u);
    EXPECT_FALSE(lua->run("player:setLives(2.7)").has_value());
    EXPECT_EQ(player->getLives(), 2u);

    const std::vector<std::pair<std::string, std::string>> errors = {
        {"player.getLives()", "Invalid object for this method"},
        {"SLB.Player.getLives(nil, 1)", "Invalid object for this method"},
        {"player:getLives(1)", "Error number of arguments (given 1 -> expected 0)"},
        {"SLB.Player.getLives(SLB.Player)", "Expected object of type Player at #1"},
        {"SLB.Player.getLives(scene)", "Invalid object for this method"},
        {"SLB.Scene.getLevel(player)", "Invalid object for this method"},
        {"player:setBar(1)", "Error number of arguments (given 1 -> expected 2)"},
    };
    for (const auto& [script, expected] : errors)
        EXPECT_EQ(lua->run(script).value_or("(no error)"), expected) << script;
}

// A script cannot make the score a number the table and the service cannot take:
// not a number, an infinity, or a change beyond the float range is refused with
// a warning, and the script goes on with the score as it was.
TEST_F(LuaPlayerScripts, AScoreChangeThatIsNotAFiniteNumberIsRefused)
{
    auto lua = withPlayer();
    Kit::Utils::muteChannels(false);
    player->reset();
    player->changeScore(300.0f);
    for (const char* change : {"0/0", "1/0", "-1/0", "math.huge", "1e300", "-1e300"}) {
        SCOPED_TRACE(change);
        CapturedStdout log;
        const auto error = lua->run(std::string("score = player:changeScore(") + change + ")");
        EXPECT_FALSE(error.has_value()) << error.value_or("");
        EXPECT_EQ(lua->number("score"), 300.0);
        EXPECT_EQ(player->getScore(), 300.0f);
        EXPECT_EQ(log.count("Warning: Player::changeScore:"), 1) << log.text();
    }
}

TEST_F(LuaPlayerScripts, CollisionRunnersHandTheirObjectsForOneCallOnly)
{
    const std::string pickup = uniqueName("Pickup");
    folder->write(pickup,
                  "function main()\n"
                  "  SLB.Debug.out(string.format('player %s entity %d state %s scene %s rozeridu %s',\n"
                  "    tostring(player ~= nil), entity and entity:getEntityType():getColor() or -1,\n"
                  "    tostring(state ~= nil), tostring(scene ~= nil), tostring(rozeridu)))\n"
                  "  if player then player:changeMissile(1) end\n"
                  "  if state then state:showMessage('picked', 1) end\n"
                  "end\n");
    const std::string rocket = uniqueName("Rocket");
    folder->write(rocket, "function main()\n"
                          "  SLB.Debug.out(string.format('rocket %s hit %d player %s',\n"
                          "    tostring(entity1), entity2:getEntityType():getColor(), tostring(player ~= nil)))\n"
                          "end\n");
    Settings<bool>::the()->set("MODES_ROZERIDU_ACTIVE", true);
    CapturedStdout out;
    LuaSystem::runPlayerCollisionScript(pickup, player, item, &state, scene.get());
    // A combo reward runs the same script with the ship and the state only:
    // the entity and the scene of the collision before are gone.
    LuaSystem::runComboSuccessScript(pickup, player, &state);
    LuaSystem::runEntityCollisionScript(rocket, player, nullptr, item, &state);
    EXPECT_EQ(out.text(), "player true entity 1 state true scene true rozeridu true\n"
                          "player true entity -1 state true scene false rozeridu true\n"
                          "rocket nil hit 1 player true\n");
    EXPECT_EQ(player->getMissile(), 2);
    EXPECT_EQ(state.messages, (std::vector<std::string>{"picked", "picked"}));

    // Afterwards nothing of the game is left in the script's globals.
    LuaScriptCall call(pickup);
    CapturedStdout after;
    call.run("SLB.Debug.out(tostring(player) .. tostring(entity) .. tostring(state) .. tostring(scene))");
    EXPECT_EQ(after.text(), "nilnilnilnil\n");
}

TEST_F(LuaPlayerScripts, AFailingCollisionScriptIsLoggedAndThePlayGoesOn)
{
    const std::string broken = uniqueName("BrokenPickup");
    folder->write(broken, "function main() player:changeLives(-1); player:getBar() end");
    player->reset();
    CapturedStdout out;
    LuaSystem::runPlayerCollisionScript(broken, player, item, &state, scene.get());
    EXPECT_EQ(out.count("Error:   in Lua-Skript " + broken + ":Error number of arguments (given 0 -> expected 1)\n"),
              1)
        << out.text();
    // What ran before the error stays done.
    EXPECT_EQ(player->getLives(), 2u);
}

} // namespace
