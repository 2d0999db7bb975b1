#pragma once

#include "SceneGameFixture.h"

#include "Lua/LuaSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace LuaTest {

// A game scene on its straight course with its ship, and the script system.
// The working folder is the data folder, where the ship's sounds and the
// game's scripts are.
class ShipFixture : public SceneGameTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_EQ(::chdir(TORUNA_TEST_DATA_DIR), 0);
        scene = makeScene();
        player = scene->mPlayer.get();
        system = std::make_unique<LuaSystem>();
    }

    std::shared_ptr<SceneGame> scene;
    Player* player = nullptr;
    std::unique_ptr<LuaSystem> system;
};

} // namespace LuaTest
