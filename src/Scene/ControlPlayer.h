#pragma once

#include "Keyboard.h"

#include <array>
#include <functional>
#include <memory>

class Lane;
class Mouse;
class Player;
class SceneGame;
class WiiControllerSingleton;
template <typename T>
class Setting;

// Turns input into the motion of the ship during a run. The base advances the
// ship along its lanes (acceleration, speed cap, bar drain, score, flight
// time), steers it sideways from lane to lane with a small controller that
// banks the ship, fires rockets, turns a held shield into invincibility and
// handles the shared keys (F5 searches for a Wii remote; with cheats on, the
// cheat keys). The game state runs the active control once per movement
// sub-step, so dt is the sub-step's length.
//
// Keys that act on a press (fire, F5, the cheat keys) act once per press,
// however many sub-steps the frame of the press has.
class ControlPlayer
{
public:
    // Speeds below this evaluate the logarithms of the acceleration law and
    // of the bar drain here, so that they stay finite (e; every ordinary
    // speed lies above it).
    static constexpr float kLogSpeedFloor = 2.71828183f;
    // Length of one steering step, in seconds.
    static constexpr float kSteeringStep = 0.01f;

    // The steering memory and the press latches, shared by every control in
    // the process: they carry over between runs and between the keyboard
    // control and the autopilot's calls.
    struct SharedState {
        bool lastLeft = false;
        bool lastRight = false;
        bool switchedLane = false;
        float accumulator = 0.0f;
        // Keys whose current press has already acted.
        std::array<bool, Keyboard::KEY_COUNT> acted{};
    };
    static SharedState& sharedState();
    // The next call sees every just-pressed key as a new press (for a
    // keyboard made afresh, as the autopilot's).
    static void forgetPresses() { sharedState().acted.fill(false); }

    // The combo cheat (K): filled by the combo system; empty does nothing.
    static std::function<void()>& comboCheat();

    explicit ControlPlayer(Player* player);
    virtual ~ControlPlayer();

    ControlPlayer(const ControlPlayer&) = delete;
    ControlPlayer& operator=(const ControlPlayer&) = delete;

    // One movement sub-step. The mouse may be null.
    virtual void update(float dt, const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                        const std::shared_ptr<SceneGame>& scene) = 0;
    virtual void init() {}
    virtual void movePlayerHorizontal(float dt, const std::shared_ptr<SceneGame>& scene, bool left, bool right);
    virtual void movePlayerForward(float dt, const std::shared_ptr<SceneGame>& scene);
    virtual void handleGlobalKeys(float dt, const std::shared_ptr<Keyboard>& keyboard,
                                  const std::shared_ptr<Mouse>& mouse, const std::shared_ptr<SceneGame>& scene);
    // Fires a rocket when the ship holds one.
    virtual void launchMissle(const std::shared_ptr<SceneGame>& scene);
    // Switches a held shield on.
    virtual void activateShield(const std::shared_ptr<SceneGame>& scene);

    // Start of a run: the ship to the end of its lane chain, or to the end
    // of its lane's successor.
    void setPlayerToEnd(const std::shared_ptr<SceneGame>& scene);
    void setPlayerToEndOfNextTrack(const std::shared_ptr<SceneGame>& scene);

    // The Wii remote controller the control asks (the process-wide one
    // unless another was set).
    void setWiiController(WiiControllerSingleton* wii) { mWii = wii; }
    WiiControllerSingleton* wiiController() const;

    Player* mPlayer;
    std::shared_ptr<Setting<float>> mLaneWidth;
    std::shared_ptr<Setting<float>> mNavigationSpeed;
    bool mPaused = false;
    // Lanes between the ship's lane and the lane it steers to; positive is right.
    int mLaneGoal = 0;
    float mLastSteerError = 0.0f;

protected:
    // True on the first call during a press of the key, false until it is
    // pressed anew (a press lasts as long as the key is just pressed).
    static bool pressedOnce(const Keyboard& keyboard, eKey key);
    // Follows the steering input in steps of kSteeringStep, carrying the rest over.
    void steer(float dt, const std::shared_ptr<SceneGame>& scene, bool left, bool right);

    float laneWidth() const;
    float navigationSpeed() const;

private:
    WiiControllerSingleton* mWii = nullptr;
};
