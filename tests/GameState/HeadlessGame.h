#pragma once

// A headless game: the in-game state with a frontend and music that record
// what they are asked, a main menu stand-in and a state manager around them,
// and whole runs of the game's generated course with its own scripts under
// the autopilot. Shared by the tests and the benchmark.
#include "FakeWiiDevice.h"

#include "Keyboard.h"
#include "Lua/LuaSystem.h"
#include "Mouse.h"
#include "Scene/ControlAutoPilot.h"
#include "Scene/ControlPlayer.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "StateSystem/GameFrontend.h"
#include "StateSystem/GameMusic.h"
#include "StateSystem/State.h"
#include "StateSystem/StateManager.h"
#include "../StateSystem/NullStateManager.h"
#include "StateSystem/TorunaStateGame.h"
#include "World/Chunk.h"
#include "World/EntityResourceLoaderNone.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GameStateTest {

// A frontend that records what the game state asks of it.
class RecordingFrontend : public GameFrontend
{
public:
    struct Burst {
        int system;
        int count;
        bool disk;
    };

    bool enablePass(Pass pass) override
    {
        passes[pass] = true;
        calls.push_back("enable " + name(pass));
        return true;
    }
    bool disablePass(Pass pass) override
    {
        passes[pass] = false;
        calls.push_back("disable " + name(pass));
        return true;
    }
    void updateRenderTargets() override { calls.push_back("updateRenderTargets"); }
    void setScene(const std::shared_ptr<SceneGame>& s) override { scene = s.get(); }
    void setAfterImageIntensity(double i) override { intensity = i; }
    void clearAfterImage() override { ++afterImageClears; }
    void changeSkybox(int index) override { sky = index; }
    void render(float) override { ++renders; }
    void showHud() override { screen = "hud"; }
    void showGameOverScreen() override
    {
        screen = "gameover";
        ++gameOverScreens;
    }
    void hudSelect() override { calls.push_back("hudSelect"); }
    void hudUp() override { calls.push_back("hudUp"); }
    void clearGpuProfiler() override { calls.push_back("clearGpuProfiler"); }
    void setResumeGameVisible(bool visible) override { resumeVisible = visible; }
    void submitHighscore(const std::string& name, float score, float, bool) override
    {
        submitted.push_back(name);
        submittedScores.push_back(score);
    }
    void saveLocalHighscores() override { ++*saves; }
    void emitExplosion(int system, int count, const glm::vec3&, float, float, float, float,
                       const glm::vec3&) override
    {
        bursts.push_back({system, count, false});
    }
    void emitExplosionDisk(int system, int count, const glm::vec3&, const glm::vec3&, float, float, float, float,
                           const glm::vec3&) override
    {
        bursts.push_back({system, count, true});
    }
    void setParticleColor(int system, int mode, const glm::vec3&) override { colorModes[system] = mode; }

    static std::string name(Pass pass)
    {
        switch (pass) {
        case Pass::HueTurn: return "HueTurn";
        case Pass::Sepia: return "Sepia";
        case Pass::MotionBlur: return "MotionBlur";
        }
        return "?";
    }

    std::vector<std::string> calls;
    std::map<Pass, bool> passes;
    SceneGame* scene = nullptr;
    double intensity = -1.0;
    int afterImageClears = 0;
    int sky = -99;
    int renders = 0;
    std::string screen;
    int gameOverScreens = 0;
    bool resumeVisible = false;
    std::vector<std::string> submitted;
    std::vector<float> submittedScores;
    std::shared_ptr<int> saves = std::make_shared<int>(0);
    std::vector<Burst> bursts;
    std::map<int, int> colorModes;
};

class RecordingMusic : public GameMusic
{
public:
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void update() override { ++updates; }
    void setPitch(float p) override { pitch = p; }
    void setVolume(float v) override { volume = v; }

    bool playing = false;
    int updates = 0;
    float pitch = -1.0f;
    float volume = -1.0f;
};

// The main menu as far as the game state sees it.
class MenuState : public State
{
public:
    using State::State;
    void reset() override {}
    void activate() override { ++activations; }
    void deactivate() override {}
    void update(float) override {}
    int activations = 0;
};

using GameStateManager = NullStateManager;

// The states of a game around its scene: a state manager that holds the scene
// as "SceneGame", a main menu stand-in and the in-game state with a recording
// frontend and music, steering with the given remote.
class GameStates
{
public:
    void buildStates(const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                     const std::shared_ptr<LuaSystem>& lua, const std::shared_ptr<SceneGame>& scene,
                     WiiControllerSingleton* wii)
    {
        manager = std::make_unique<GameStateManager>(keyboard, mouse);
        manager->insertScene("SceneGame", scene);
        menu = std::make_shared<MenuState>(manager.get(), keyboard, mouse, lua);
        manager->insertState("StateMainMenu", menu);
        auto ownedFrontend = std::make_unique<RecordingFrontend>();
        frontend = ownedFrontend.get();
        auto ownedMusic = std::make_unique<RecordingMusic>();
        music = ownedMusic.get();
        game = std::make_shared<TorunaStateGame>(manager.get(), keyboard, mouse, lua, std::move(ownedFrontend),
                                                 std::move(ownedMusic));
        game->setWiiController(wii);
        manager->insertState("StateGame", game);
    }

    // The game state goes first: it writes the local table as it goes.
    void dropStates()
    {
        game.reset();
        menu.reset();
        manager.reset();
    }

    std::unique_ptr<GameStateManager> manager;
    std::shared_ptr<MenuState> menu;
    std::shared_ptr<TorunaStateGame> game;
    RecordingFrontend* frontend = nullptr;
    RecordingMusic* music = nullptr;
};

// A whole game on the generated course: demo runs under the autopilot at a
// fixed frame time, a new demo run whenever one ends (as the main menu
// starts them). The same seed gives the same play.
class HeadlessGame : public GameStates
{
public:
    explicit HeadlessGame(unsigned int seed)
    {
        registerSettingsTable();
        Settings<int>::the()->set("PLAYER_Controller", 0);
        Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
        // Everything process-wide that steers play starts afresh.
        ControlPlayer::sharedState() = ControlPlayer::SharedState();
        ControlAutoPilot::timeWentBy = 0.0f;
        TorunaStateGame::trackLightningCooldown() = 0.5f;
        TorunaStateGame::wormholeLightningCooldown() = 0.1f;
        TorunaStateGame::justDied() = true;
        // The chunk ids seed the course, as in a fresh process.
        Chunk::nextId = 0;
        WiiControllerSingleton::clearActionFlags();
        wii = std::make_unique<WiiControllerSingleton>(std::make_unique<WiiTest::FakeWiiBackend>(), false);
        wii->setKeyboard(keyboard);
        lua = std::make_shared<LuaSystem>();
        scene = SceneGame::create(seed);
        scene->setResourceLoader(std::make_shared<EntityResourceLoaderNone>());
        scene->init();
        for (auto& control : scene->mPlayerControls)
            if (control)
                control->setWiiController(wii.get());
        buildStates(keyboard, mouse, lua, scene, wii.get());
        std::srand(seed);
        startDemo();
    }

    ~HeadlessGame()
    {
        dropStates();
        scene.reset();
        lua.reset();
        ControlAutoPilot::dispose();
    }

    void startDemo()
    {
        manager->switchToState("StateGame", true);
        game->toggleDemoMode();
        ++runs;
    }

    // One frame as the state manager runs it; a demo run that ended is
    // followed by the next.
    void frame(float t)
    {
        startNextDemoIfOver();
        update(t);
    }

    // When the demo run ended, the next one starts (as the main menu would).
    void startNextDemoIfOver()
    {
        if (manager->getCurrentState() != game) {
            totalScore += scene->mPlayer->mScore;
            startDemo();
        }
    }

    // The game state's frame, then the keys age.
    void update(float t)
    {
        MainThreadQueue::runPending();
        game->update(t);
        keyboard->updateToPressedUnchanged();
    }

    double score() const { return totalScore + scene->mPlayer->mScore; }

    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    std::shared_ptr<Mouse> mouse = std::make_shared<Mouse>();
    std::unique_ptr<WiiControllerSingleton> wii;
    std::shared_ptr<LuaSystem> lua;
    std::shared_ptr<SceneGame> scene;
    int runs = 0;
    double totalScore = 0.0;
};

} // namespace GameStateTest
