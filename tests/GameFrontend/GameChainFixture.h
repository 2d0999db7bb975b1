#pragma once

// The ground of the tests that draw frames of play through the game's chain of
// passes: the kit started, the settings table registered, the game's data
// copied into HOME and made the working folder, the window and the screen
// settings at 320 x 240 and the pool's full-screen textures made at that size.
// A suite of it sets this up once; at its end the textures go, the highscore
// table is let go and the working folder is the one before.
#include "GLTestEnvironment.h"

#include "GameFrontend/TorunaGameFrontend.h"
#include "Highscore/LocalHighscore.h"
#include "Kit/Kit.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"
#include "Renderer/RendererTonemap.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "StateSystem/StateManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class GameChainFixture : public ::testing::Test
{
public:
    // The window's size.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

protected:
    // Every pass of the chain, registered under its class name as the game does.
    static void registerEveryPass(StateManager& manager)
    {
        manager.insertRenderer("RendererGame", std::make_shared<RendererGame>());
        manager.insertRenderer("RendererReflections", std::make_shared<RendererReflections>());
        manager.insertRenderer("RendererHueTurn", std::make_shared<RendererHueTurn>());
        manager.insertRenderer("RendererMotionBlur", std::make_shared<RendererMotionBlur>());
        manager.insertRenderer("RendererBloom", std::make_shared<RendererBloom>());
        manager.insertRenderer("RendererLensFlare", std::make_shared<RendererLensFlare>());
        manager.insertRenderer("RendererSepia", std::make_shared<RendererSepia>());
        manager.insertRenderer("RendererAfterImage", std::make_shared<RendererAfterImage>());
        manager.insertRenderer("RendererTonemap", std::make_shared<RendererTonemap>());
        manager.insertRenderer("RendererGui", std::make_shared<RendererGui>());
        manager.insertRenderer("RendererFXAA", std::make_shared<RendererFXAA>());
        manager.insertRenderer("RendererScreen", std::make_shared<RendererScreen>());
    }

    // The HUD of a run (score 4711, three lives, "Go for it!"), then three frames
    // of it through the chain.
    static void drawHudFrames(TorunaGameFrontend& frontend)
    {
        AttributeManager::get<std::uint64_t>("Score")->set(4711u);
        AttributeManager::get<unsigned int>("Lives")->set(3u);
        AttributeManager::get<std::string>("CenterMessage")->set(std::string("Go for it!"));
        MainThreadQueue::runPending();
        for (int frame = 0; frame < 3; ++frame) {
            frontend.updateHudLayout();
            frontend.render(1.0f / 30.0f);
        }
    }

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
