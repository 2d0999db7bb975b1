#pragma once

// The ground of the tests that draw frames of play through the game's chain of
// passes: the kit started, the settings table registered, the game's data
// copied into HOME and made the working folder, the window and the screen
// settings at 320 x 240 and the pool's full-screen textures made at that size.
// A suite of it sets this up once; at its end the textures go, the highscore
// table is let go and the working folder is the one before.
#include "GLTestEnvironment.h"

#include "Highscore/LocalHighscore.h"
#include "Kit/Kit.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class GameChainFixture : public ::testing::Test
{
public:
    // The window's size.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        registerSettingsTable();
        sPrevious = std::filesystem::current_path();
        std::filesystem::current_path(TestSupport::copyGameData("game-chain-data"));
        Settings<unsigned int>::the()->set("GFX_ScreenWidth", kWidth);
        Settings<unsigned int>::the()->set("GFX_ScreenHeight", kHeight);
        TestSupport::GLTestEnvironment::resizeWindow(kWidth, kHeight);
        sPool = std::make_unique<FullscreenTexturePool>();
        sPool->create();
    }

    static void TearDownTestSuite()
    {
        sPool.reset();
        LocalHighscore::destroy();
        std::filesystem::current_path(sPrevious);
    }

    inline static std::filesystem::path sPrevious;
    inline static std::unique_ptr<FullscreenTexturePool> sPool;
};
