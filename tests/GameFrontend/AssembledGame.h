#pragma once

// The game as the program puts it together, without the main menu: the game
// scene on a seed, the thirteen passes registered by name, and the in-game
// state with the game's own frontend (HUD, game-over screen, highscores and
// the chain of passes). The GL context must be current, the settings table
// registered, the full-screen textures made and the combo and particle
// hook-ups installed. Shared by the screenshot test and the frame benchmark.
#include "NullStateManager.h"

#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/TorunaGameFrontend.h"
#include "Highscore/LocalHighscore.h"
#include "Keyboard.h"
#include "Lua/LuaSystem.h"
#include "Mouse.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererDepthOfField.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGameCombo.h"
#include "Renderer/RendererGameLightning.h"
#include "Renderer/RendererGameParticles.h"
#include "Renderer/RendererGameShield.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"
#include "Renderer/RendererTonemap.h"
#include "Scene/ControlAutoPilot.h"
#include "Scene/SceneGame.h"
#include "StateSystem/GameMusic.h"
#include "StateSystem/State.h"
#include "StateSystem/TorunaStateGame.h"

#include <memory>

namespace AssembledGameParts {

// The main menu as the game state sees it: a demo run that ends goes there.
class MenuStandIn : public State
{
public:
    using State::State;
    void reset() override {}
    void activate() override {}
    void deactivate() override {}
    void update(float) override {}
};

// The music plays no part in what is seen or timed.
class SilentMusic : public GameMusic
{
public:
    void play() override {}
    void pause() override {}
    void update() override {}
    void setPitch(float) override {}
    void setVolume(float) override {}
};

} // namespace AssembledGameParts

class AssembledGame
{
public:
    explicit AssembledGame(unsigned int seed)
    {
        manager = std::make_unique<NullStateManager>(keyboard, mouse);
        scene = SceneGame::create(seed);
        scene->init();
        manager->insertScene("SceneGame", scene);
        // The draws of the layers above the game renderer, as the game's state
        // manager installs them: particles, lightning, shield and combo display.
        rendererGame = std::make_shared<RendererGame>();
        RendererGameParticles::install(*rendererGame);
        RendererGameLightning::install(*rendererGame);
        RendererGameShield::install(*rendererGame);
        RendererGameCombo::install(*rendererGame);
        manager->insertRenderer("RendererGame", rendererGame);
        manager->insertRenderer("RendererFXAA", std::make_shared<RendererFXAA>());
        manager->insertRenderer("RendererSepia", std::make_shared<RendererSepia>());
        manager->insertRenderer("RendererHueTurn", std::make_shared<RendererHueTurn>());
        manager->insertRenderer("RendererAfterImage", std::make_shared<RendererAfterImage>());
        manager->insertRenderer("RendererMotionBlur", std::make_shared<RendererMotionBlur>());
        manager->insertRenderer("RendererDepthOfField", std::make_shared<RendererDepthOfField>());
        manager->insertRenderer("RendererBloom", std::make_shared<RendererBloom>());
        manager->insertRenderer("RendererLensFlare", std::make_shared<RendererLensFlare>());
        manager->insertRenderer("RendererTonemap", std::make_shared<RendererTonemap>());
        manager->insertRenderer("RendererScreen", std::make_shared<RendererScreen>());
        manager->insertRenderer("RendererGui", std::make_shared<RendererGui>());
        manager->insertRenderer("RendererReflections", std::make_shared<RendererReflections>());
        lua = std::make_shared<LuaSystem>();
        menu = std::make_shared<AssembledGameParts::MenuStandIn>(manager.get(), keyboard, mouse, lua);
        manager->insertState("StateMainMenu", menu);
        auto ownedFrontend = std::make_unique<TorunaGameFrontend>(std::make_unique<GameRenderChain>(*manager));
        frontend = ownedFrontend.get();
        game = std::make_shared<TorunaStateGame>(manager.get(), keyboard, mouse, lua, std::move(ownedFrontend),
                                                 std::make_unique<AssembledGameParts::SilentMusic>());
        frontend->attach(game.get());
        manager->insertState("StateGame", game);
    }

    ~AssembledGame()
    {
        game.reset();
        menu.reset();
        manager.reset();
        scene.reset();
        lua.reset();
        ControlAutoPilot::dispose();
        LocalHighscore::destroy();
    }

    AssembledGame(const AssembledGame&) = delete;
    AssembledGame& operator=(const AssembledGame&) = delete;

    // A new run; a demo run is steered by the autopilot, as the main menu
    // starts one when nobody plays.
    void startRun(bool demo)
    {
        manager->switchToState("StateGame", true);
        if (demo)
            game->toggleDemoMode();
        ++runs;
    }

    // When the demo run ended (the state went back to the menu), the next one.
    void startDemoIfOver()
    {
        if (manager->getCurrentState() != game)
            startRun(true);
    }

    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    std::shared_ptr<Mouse> mouse = std::make_shared<Mouse>();
    std::shared_ptr<LuaSystem> lua;
    std::shared_ptr<SceneGame> scene;
    std::shared_ptr<RendererGame> rendererGame;
    std::unique_ptr<NullStateManager> manager;
    std::shared_ptr<AssembledGameParts::MenuStandIn> menu;
    std::shared_ptr<TorunaStateGame> game;
    TorunaGameFrontend* frontend = nullptr;
    int runs = 0;
};
