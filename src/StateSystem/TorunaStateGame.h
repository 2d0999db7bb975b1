#pragma once

#include "Lua/ScriptGameState.h"
#include "StateSystem/GameFrontend.h"
#include "StateSystem/State.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ControlPlayer;
class Entity;
class EntityLane;
class GameMusic;
class SceneGame;
class WiiControllerSingleton;

// A float in [a, b) on a grid of 5000 steps, drawn with the platform's rand().
float randomRange(float a, float b);

// The state in which the game is played. One object serves every run: a new
// run is a reset(). Each frame (update) handles the input, moves the world in
// sub-steps of at most one world unit of flight with the collision tests,
// streams the chunks, advances the timed effects and the lightning, and draws
// the frame through the frontend. A run ends when the ship has no lives left:
// the game-over screen takes the name, and Enter starts the next run. A demo
// run is steered by the autopilot and ends at any key or at the ship's death.
//
// Scripts see the object as the class TorunaStateGame (ScriptGameState).
class TorunaStateGame : public State, public ScriptGameState
{
public:
    static constexpr float kHueTurnSeconds = 5.0f;
    static constexpr float kAfterImageSeconds = 7.0f;
    static constexpr float kGameOverAfterImageSeconds = 99.9f;
    static constexpr double kAfterImageIntensity = 0.88;
    static constexpr float kLightningLookAhead = 1250.0f;
    static constexpr int kRocketHits = 10;
    static constexpr std::size_t kNameLength = 7;

    // Without a music object the game's own music ("Audio/GameMucke.ogg") is
    // streamed. The tuning values are taken from the settings.
    TorunaStateGame(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard, std::shared_ptr<Mouse> mouse,
                    std::shared_ptr<LuaSystem> luaSystem, std::unique_ptr<GameFrontend> frontend,
                    std::unique_ptr<GameMusic> music = nullptr);
    // Writes the local highscore table and ends the autopilot.
    ~TorunaStateGame() override;

    void reset() override;
    void activate() override;
    void deactivate() override;
    void update(float seconds) override;

    // Script services.
    void showMessage(std::string text, float seconds) override;
    void enableHueTurn() override;
    void enableAfterImage() override;
    void changeSkybox(int index) override;

    // The ship's hits and a rocket's hits of one sub-step. Every entity that
    // must no longer collide is taken out of colliders.
    virtual void handlePlayerCollisions(const std::vector<Entity*>& hits, std::vector<Entity*>& colliders);
    virtual void handleEntityLaneCollisions(EntityLane* rocket, const std::vector<Entity*>& hits,
                                            std::vector<Entity*>& colliders);

    // Demo and balancing.
    void toggleDemoMode();
    void enableBalancingMode();
    static void randomizeMagicNumbers();
    static void initMagicNumbers();

    // Ages, removes and creates the lightning bolts of the scene.
    void updateLightnings(float seconds);

    void updateSettings();
    void createGameId();
    void pauseGame();

    // Name entry after a game over.
    void showGameOverScreen();
    void playerNameSelect(bool left);
    void playerNameKeyEvent(bool up);
    // The character a step up or down gives: up runs 0-9, A-Z, the
    // underscore and back to 0; down runs Z to A, 9 to 0 and back to Z, never
    // to the underscore. Anything else (a typed blank) steps to Z.
    static char steppedNameCharacter(char c, bool up);
    // The name as entered: every slot but the empty ones (underscores), blanks kept.
    std::string enteredName() const;
    // The name with the cursor slot in brackets, as the game-over screen shows it.
    std::string nameInputText() const;

    // The most movement sub-steps one frame gets: as many as the longest frame
    // (0.1 s) needs at the highest speed a settings file can give (10000).
    static constexpr unsigned int kMaxSubSteps = 1000;

    // The number of movement sub-steps for a frame of t seconds at that speed:
    // the smallest n >= 1 with t * speed / n <= 1, but at most kMaxSubSteps (a
    // faster frame takes longer steps and says so once). A frame time or speed
    // that is not a finite number gives one step and a warning.
    static unsigned int subStepCount(float t, float speed);

    // The Wii remote controller to steer and rumble (the process-wide one
    // unless another was set).
    void setWiiController(WiiControllerSingleton* wii) { mWii = wii; }

    // The lightning cooldowns, process-wide.
    static float& trackLightningCooldown();
    static float& wormholeLightningCooldown();
    // True while the game-over effects are still to be applied at the next death.
    static bool& justDied();

    const std::shared_ptr<SceneGame>& getScene() const { return mScene; }
    GameFrontend& frontend() { return *mFrontend; }

    bool mDemoMode = false;
    float mMusicLevel = 1.0f;
    float mHueTurnTimer = 0.0f;
    float mAfterImageTimer = 0.0f;
    float mCenterMessageTimer = 0.0f;
    std::uint64_t mGameId = 0;
    bool mNameEntryActive = false;
    std::int16_t mNameCursor = 0;
    std::array<char, kNameLength> mPlayerName;

private:
    // The control picked by PLAYER_Controller; the empty third slot falls
    // back to the keyboard control, which also serves the Wii remote. A demo
    // run is flown with the keyboard control, which follows the autopilot's
    // keys, whatever the setting.
    ControlPlayer* activeControl() const;
    WiiControllerSingleton* wii() const;
    void moveWorld(float t);
    void subStep(float s);
    void rocketExplosion(EntityLane* rocket, int count);
    void updateEffectTimers(float t);
    void addTrackLightnings();
    void addWormholeLightning();
    void applyGameOver();
    void revive();
    void handleNameEntryInput();
    void setPass(GameFrontend::Pass pass, bool enabled);

    std::unique_ptr<GameFrontend> mFrontend;
    std::unique_ptr<GameMusic> mMusic;
    std::shared_ptr<SceneGame> mScene;
    WiiControllerSingleton* mWii = nullptr;
    // The entities that do not stop a rocket (decals, level markers,
    // wormholes) each rocket overlaps at present: it counts each overlap once.
    std::map<EntityLane*, std::set<Entity*>> mRocketOverlaps;
};
