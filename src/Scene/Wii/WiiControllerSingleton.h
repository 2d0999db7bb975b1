#pragma once

#include "Keyboard.h"
#include "Scene/Wii/WiiBackend.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class ThreadHelper;

// Lets a Wii remote or balance board play the game by pressing and releasing
// keys of the shared keyboard, so menus and the game need no device code of
// their own. A polling thread reads the first connected device at most every
// 10 ms (and sleeps while none is connected): the remote's buttons and tilt
// become key presses, a board's weights become four shares that the keyboard
// control reads. It keeps the fire and escape flags for the game, runs the
// rumble motor on request and greets a newly connected remote with its first
// LED and a short rumble.
//
// Threads: the polling thread and the main thread meet here. Every call into
// the device layer and every use of the device list is serialised by one
// lock; the steering modes, the rumble budget and the board shares are handed
// over atomically; key presses and releases (with the fire and escape flags)
// go to the main thread's queue, which it runs at the start of every frame.
class WiiControllerSingleton
{
public:
    // The process-wide controller on the kernel's Wii remote driver, made
    // (with its polling thread) on first use.
    static WiiControllerSingleton* Instance();

    // Gives the keyboard to the process-wide controller: the hook the state
    // manager calls when it starts.
    static void shareKeyboard(const std::shared_ptr<Keyboard>& keyboard);

    // A controller on that backend; without startThread nothing polls on its
    // own and update() is driven by the caller.
    explicit WiiControllerSingleton(std::unique_ptr<WiiBackend> backend, bool startThread = true);
    // Stops and waits for the polling thread, releasing the keys it holds down.
    ~WiiControllerSingleton();

    WiiControllerSingleton(const WiiControllerSingleton&) = delete;
    WiiControllerSingleton& operator=(const WiiControllerSingleton&) = delete;

    // Searches for remotes (waiting up to timeout seconds when none is there)
    // and connects the first; with keepTrying it searches until one is found
    // or the controller shuts down. Blocks the calling thread meanwhile.
    // Logs "Found: n WiiMotes." for every search.
    bool connectWiiMote(unsigned timeout, bool keepTrying);

    bool isConnected() const { return mConnected.load(); }
    bool isUsingBalanceBoard() const;
    // The balance board's weight shares in whole percent, as one consistent set.
    void getBalanceBoardValues(int& topLeft, int& topRight, int& bottomLeft, int& bottomRight) const;

    // One poll cycle; normally run by the polling thread only.
    void update();

    // Turns the six inputs into releases (first) and presses of keyboard
    // keys, for those that changed since the last call. The main thread
    // applies them at the start of its next frame (MainThreadQueue), and sets
    // the fire and escape flags with the presses.
    void sendKeystroke(bool left, bool right, bool up, bool down, bool fire, bool escape);

    void setKeyboard(const std::shared_ptr<Keyboard>& keyboard);

    // Forgets a fire or escape press not yet taken by the game, so that an
    // old press does not fire or leave at once.
    static void clearActionFlags();

    // A state takes the remote over (a run starting or resuming, the menu,
    // the game-over screen): sets how the remote steers and forgets fire and
    // escape presses not yet taken.
    void setSteering(bool buttonsSteer, bool tiltSteer);

    // The remote's buttons steer LEFT and RIGHT.
    std::atomic<bool> mButtonsSteer{true};
    // Tilting the remote steers LEFT and RIGHT (motion sensing).
    std::atomic<bool> mTiltSteer{false};
    // Rumble budget: the motor runs while it is positive; each cycle takes 10.
    std::atomic<int> mRumble{0};

    // Set when the fire buttons go down; taken by the keyboard control.
    static std::atomic<bool> mFireRocket;
    // Set when HOME goes down; taken by the game state.
    static std::atomic<bool> mEscape;

    // Poll cycles after a connection before the remote is greeted.
    static constexpr int kGreetingCycles = 100;
    // A remote tilted further than this (degrees of pitch) steers.
    static constexpr float kTiltThreshold = 12.5f;
    // The rumble budget one cycle uses up.
    static constexpr int kRumblePerCycle = 10;
    // Time between two poll cycles, and the idle sleep.
    static constexpr int kPollMilliseconds = 10;

private:
    enum Input { IN_LEFT, IN_RIGHT, IN_UP, IN_DOWN, IN_FIRE, IN_ESCAPE, INPUT_COUNT };

    struct KeyChange {
        eKey key;
        bool pressed;
        bool fire;
        bool escape;
    };

    // The key changes that bring the keyboard from the inputs last sent to
    // these; remembers them as sent.
    std::vector<KeyChange> keyChanges(const std::array<bool, INPUT_COUNT>& now);
    static void applyKeyChanges(Keyboard& keyboard, const std::vector<KeyChange>& changes);
    // Releases every key still held, at once (when the controller ends).
    void releaseKeysNow();

    static void* updateThread(void* controller);
    void run();

    // With mDeviceMutex held.
    bool connectLocked(unsigned timeout, bool keepTrying);
    void setDevicesLocked(WiiBackend::Devices devices);
    void initMote(WiiDevice& device);
    void updateRumble(WiiDevice& device);
    void handleBoardInput(WiiDevice& device, const WiiInputState& state);
    void handleRemoteInput(WiiDevice& device, const WiiInputState& state);
    void handleDisconnection();

    std::shared_ptr<Keyboard> keyboard() const;

    std::unique_ptr<WiiBackend> mWii;
    // Guards mWii, mWiimotes, mReloadWiimotes, mInitCountdown and every device call.
    mutable std::recursive_mutex mDeviceMutex;
    WiiBackend::Devices mWiimotes;
    bool mReloadWiimotes = false;
    int mInitCountdown = 0;

    mutable std::mutex mKeyboardMutex;
    std::shared_ptr<Keyboard> mKeyboard;

    std::atomic<bool> mConnected{false};
    std::atomic<bool> mBalanceBoard{false};

    mutable std::mutex mBoardMutex;
    int mBoardTopLeft = 0;
    int mBoardBottomLeft = 0;
    int mBoardTopRight = 0;
    int mBoardBottomRight = 0;

    // Key states last sent; written by whichever thread holds mDeviceMutex.
    std::array<bool, INPUT_COUNT> mLastKeyState{};

    std::atomic<bool> mThreadRunning{true};
    std::atomic<bool> mThreadTerminated{false};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    std::unique_ptr<ThreadHelper> mThread;
};
