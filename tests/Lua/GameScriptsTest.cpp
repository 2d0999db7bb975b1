// The game's own collision and reward scripts (data/LuaScripts) acting on a
// real ship, with the in-game state and the combo manager stood in for.
#include "LuaTestSupport.h"
#include "ShipFixture.h"

#include "CapturedStdout.h"
#include "Kit/Utils/Log.h"
#include "Lua/LuaComboManager.h"
#include "Lua/LuaSystem.h"
#include "StatsCollector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using TestSupport::CapturedStdout;

// Runs the game's scripts through LuaSystem against the fixture's ship, with a fake game state and
// a fake combo manager that record what the scripts ask of them; TearDown fails the test if any
// captured output line holds "Error:".
class GameScripts : public LuaTest::ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        // Each test starts from the reset ship, and the expectations below build on it: three
        // lives, so one blocker leaves two, and a score of zero, so a coin leaves exactly 500.
        player->reset();
        // The lambda hands out this fixture's fake on every call, so the pickups and activations
        // the scripts report reach combo; TearDown clears it because the lambda holds this.
        LuaComboManager::setSource([this] { return combo; });
        // The collector is global, so it is cleared here so that the colour-item test can compare
        // the whole JSON text.
        StatsCollector::reset();
        // Muted here and unmuted in TearDown, so the setting lasts only for this test.
        Kit::Utils::debug().mute();
    }

    void TearDown() override
    {
        LuaComboManager::setSource(nullptr);
        Kit::Utils::debug().unmute();
        // Every script ran without a single error line.
        EXPECT_EQ(log.count("Error:"), 0) << log.text();
    }

    // A new entity of the placement code on the ship's track.
    Entity* make(unsigned int code)
    {
        // Places the entity at sample 30 of lane 0 on the ship's own track, then takes the last
        // entry of the chunk's list as the one just added.
        Track* track = player->mLane->getTrack();
        track->addEntity(30, 0, 0.0f, code);
        return track->getChunk()->getAllEntities().back();
    }

    // What the ship hitting the entity does: its type's script runs.
    void hit(Entity* entity)
    {
        // Calls the runner as a real collision would, with the type's scriptName, the ship, the
        // entity, the fake state and the scene.
        LuaSystem::runPlayerCollisionScript(entity->getEntityType()->scriptName, player, entity, &state, scene.get());
    }

    void setAllBars(float value)
    {
        for (unsigned int i = 0; i < player->getBarCount(); ++i)
            player->setBar(i, value);
    }

    // Captures stdout from construction, before SetUp, so TearDown's error count covers everything
    // the scripts print.
    CapturedStdout log;
    LuaTest::FakeGameState state;
    std::shared_ptr<LuaTest::FakeComboManager> combo = std::make_shared<LuaTest::FakeComboManager>();
};

TEST_F(GameScripts, ColourItemsFillTheirBarAndReportToTheCombo)
{
    setAllBars(0.5f);
    // Codes 1 to 6 are the colour items; the item with code c takes bar c - 1 from 0.5 to 0.75,
    // adds 100 to the score and reports its id to the combo.
    for (unsigned int code = 1; code <= 6; ++code) {
        Entity* item = make(code);
        const float score = player->getScore();
        hit(item);
        EXPECT_FLOAT_EQ(player->getBar(code - 1), 0.75f) << code;
        EXPECT_FLOAT_EQ(player->getScore(), score + 100.0f) << code;
        // picked grows over the loop, so after the sixth item it holds six ids.
        ASSERT_EQ(combo->picked.size(), code);
        EXPECT_EQ(combo->picked.back(), item->getId());
    }
    EXPECT_EQ(StatsCollector::toJSON(), R"({"ColorItems": 6})");
}

TEST_F(GameScripts, ABlockerCostsALifeUnlessTheShipIsInvincible)
{
    // From three lives a blocker takes one, starts 2.5 seconds of blinking invincibility and shows
    // "Ouch!" through the state.
    hit(make(0));
    EXPECT_EQ(player->getLives(), 2u);
    EXPECT_TRUE(player->getInvincible());
    EXPECT_FLOAT_EQ(player->mDeathTimer, 2.5f);
    EXPECT_EQ(state.messages, std::vector<std::string>{"Ouch!"});

    // Blinking after the hit: no harm.
    hit(make(0));
    EXPECT_EQ(player->getLives(), 2u);

    // A switched-on shield takes two seconds of its time per blocker.
    player->mInvincible = false;
    player->mDeathTimer = 0.0f;
    // Blinking is ended by hand first, so only the shield keeps the ship from harm; setInvincible
    // starts it at 20 seconds, and the hit leaves 18.
    player->setInvincible();
    hit(make(0));
    EXPECT_EQ(player->getLives(), 2u);
    EXPECT_FLOAT_EQ(player->getShieldLife(), 18.0f);

    // The last life: no death sequence, the game state ends the run.
    player->mInvincible = false;
    player->mShieldLife = 0.0f;
    player->setLives(1);
    hit(make(0));
    EXPECT_EQ(player->getLives(), 0u);
    EXPECT_FALSE(player->getInvincible());
    // The message list still holds only the first "Ouch!".
    EXPECT_EQ(state.messages.size(), 1u);
}

TEST_F(GameScripts, EachPickupDoesItsPart)
{
    // Each case names a placement code, a setup that runs after the reset, and the checks made
    // after hitting a fresh entity of that code.
    struct Case
    {
        unsigned int code;
        std::function<void()> before;
        std::function<void()> check;
    };
    // Worked numbers: a life at five lives pays 1000 points instead, code 7 takes bar 3 from 0.5
    // to 0.4 and pays 300, code 12 takes speed 40 to 34 but 11 only to 10, and code 15 takes 20 to
    // 25.
    const std::vector<Case> cases = {
        {8, [] {}, [&] { EXPECT_EQ(player->getMissile(), 1); }},
        {9, [] {}, [&] { EXPECT_TRUE(player->getShield()); EXPECT_FALSE(player->getInvincible()); }},
        {11, [] {}, [&] { EXPECT_EQ(player->getLives(), 4u); }},
        {11, [&] { player->setLives(5); }, [&] {
             EXPECT_EQ(player->getLives(), 5u);
             EXPECT_FLOAT_EQ(player->getScore(), 1000.0f);
         }},
        {14, [] {}, [&] { EXPECT_FLOAT_EQ(player->getScore(), 500.0f); }},
        {19, [&] { setAllBars(0.1f); }, [&] {
             for (unsigned int i = 0; i < player->getBarCount(); ++i)
                 EXPECT_EQ(player->getBar(i), 1.0f) << i;
             EXPECT_EQ(state.afterImages, 1);
         }},
        {7, [&] { setAllBars(0.5f); }, [&] {
             EXPECT_EQ(state.hueTurns, 1);
             EXPECT_FLOAT_EQ(player->getBar(3), 0.4f);
             EXPECT_FLOAT_EQ(player->getScore(), 300.0f);
         }},
        {13, [] {}, [&] { EXPECT_EQ(combo->activations, 1); }},
        {12, [&] { player->setSpeed(40.0f); }, [&] { EXPECT_FLOAT_EQ(player->getSpeed(), 34.0f); }},
        {12, [&] { player->setSpeed(11.0f); }, [&] { EXPECT_FLOAT_EQ(player->getSpeed(), 10.0f); }},
        {15, [&] { player->setSpeed(20.0f); }, [&] { EXPECT_FLOAT_EQ(player->getSpeed(), 25.0f); }},
    };
    for (const Case& c : cases) {
        // Codes 11 and 12 appear twice, so the trace names the code of the failing case.
        SCOPED_TRACE("code " + std::to_string(c.code));
        // Resetting the ship and the state and zeroing activations keeps the cases apart;
        // combo->picked keeps growing, and no case checks it.
        player->reset();
        state = LuaTest::FakeGameState();
        combo->activations = 0;
        // before runs after the reset, so the bars, lives or speed it sets are what the script
        // sees.
        c.before();
        hit(make(c.code));
        c.check();
    }
}

TEST_F(GameScripts, RewardsNeedOnlyTheShipAndTheState)
{
    // The combo-reward runner gets no entity and no scene; together these five scripts leave one
    // missile, a shield, four lives and 750 points.
    for (const char* script : {"PickupItemRocket.lua", "PickupItemShield.lua", "PickupItemLife.lua",
                               "PickupItemCoin.lua", "PickupItemRainbow.lua"})
        LuaSystem::runComboSuccessScript(script, player, &state);
    EXPECT_EQ(player->getMissile(), 1);
    EXPECT_TRUE(player->getShield());
    EXPECT_EQ(player->getLives(), 4u);
    EXPECT_FLOAT_EQ(player->getScore(), 750.0f);
}

TEST_F(GameScripts, AWormholeAnnouncesItsLevelAndPaysItsExitOnce)
{
    // The level is set on the ship's track; the wormhole shows it as "Level 3" and passes 3 to
    // changeSkybox.
    player->mLane->getTrack()->setLevel(3);
    hit(make(17));
    hit(make(17));
    // Two hits on an entry, but only one message and one skybox change are recorded.
    EXPECT_EQ(state.messages, std::vector<std::string>{"Level 3"});
    EXPECT_EQ(state.skyboxes, std::vector<int>{3});
    hit(make(18));
    hit(make(18));
    EXPECT_FLOAT_EQ(player->getScore(), 1000.0f);
    EXPECT_EQ(state.afterImages, 1);
}

TEST_F(GameScripts, RocketsScoreOnBlockersAndBlackItemsAndBackgroundsDoNothing)
{
    // With no rocket entity, a shot blocker pays 250 points; a rocket entity hitting a code 7 item
    // then pays 100 more, for 350.
    LuaSystem::runEntityCollisionScript("EntityCollision.lua", player, nullptr, make(0), &state);
    EXPECT_FLOAT_EQ(player->getScore(), 250.0f);
    LuaSystem::runEntityCollisionScript("EntityCollision.lua", player, make(8), make(7), &state);
    EXPECT_FLOAT_EQ(player->getScore(), 350.0f);
    // Codes 40 and 46 change neither the score nor the lives.
    for (unsigned int code : {40u, 46u})
        hit(make(code));
    EXPECT_FLOAT_EQ(player->getScore(), 350.0f);
    EXPECT_EQ(player->getLives(), 3u);
}

} // namespace
