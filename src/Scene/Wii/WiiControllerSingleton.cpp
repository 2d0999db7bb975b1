/*
 * Turns the first connected Wii remote or balance board into key presses on the shared keyboard.
 * The polling thread runs run(), which calls update() about once a poll period while connected.
 * update() searches again or reloads the device list when needed, spends the rumble budget, greets
 * a new remote and drains the device's events into handleRemoteInput or handleBoardInput. Both
 * handlers end in sendKeystroke, which compares the six inputs with mLastKeyState under
 * mDeviceMutex and posts releases and presses to the main thread, where applyKeyChanges also
 * raises the static fire and escape flags.
 */
#include "Scene/Wii/WiiControllerSingleton.h"

#include "Keyboard.h"
#include "Kit/Utils/Log.h"
#include "Settings/MainThreadQueue.h"
#include "Scene/Wii/XWiimoteBackend.h"
#include "ThreadHelper.h"

#include <chrono>
#include <string>
#include <thread>

// Static, so the game can read and clear them without the instance; in this file only
// applyKeyChanges sets them and only clearActionFlags clears them.
std::atomic<bool> WiiControllerSingleton::mFireRocket{false};
std::atomic<bool> WiiControllerSingleton::mEscape{false};

namespace {
// The first LED, which a greeted remote shows.
constexpr unsigned kFirstLed = 0x1;
// How long the greeting rumbles.
constexpr auto kGreetingRumble = std::chrono::microseconds(200000);
// A search by the polling thread itself waits this long.
constexpr unsigned kThreadSearchSeconds = 5;
} // namespace

// A function-local static, so the backend and its polling thread are made by the first call,
// whichever thread makes it.
WiiControllerSingleton* WiiControllerSingleton::Instance()
{
    // Made once, thread-safely; ended with the process, which stops the thread.
    static WiiControllerSingleton instance(std::make_unique<XWiimoteBackend>());
    return &instance;
}

void WiiControllerSingleton::shareKeyboard(const std::shared_ptr<Keyboard>& keyboard)
{
    Instance()->setKeyboard(keyboard);
}

WiiControllerSingleton::WiiControllerSingleton(std::unique_ptr<WiiBackend> backend, bool startThread)
    : mWii(std::move(backend))
{
    // Last: the thread works on this fully built controller.
    if (startThread)
        mThread = std::make_unique<ThreadHelper>(&WiiControllerSingleton::updateThread, this);
}

WiiControllerSingleton::~WiiControllerSingleton()
{
    {
        // The flag is cleared under mWakeMutex so that run() cannot test its predicate, miss the
        // notification and then sleep a full wait; notify_all then ends its wait at once.
        std::lock_guard lock(mWakeMutex);
        mThreadRunning = false;
    }
    mWake.notify_all();
    // Keys are released only after the join, so no poll cycle can press one again afterwards;
    // releaseKeysNow applies them directly instead of posting them to the main thread's queue.
    if (mThread)
        mThread->join();
    // Leave no key held down by a remote that no longer reports.
    releaseKeysNow();
    std::lock_guard lock(mDeviceMutex);
    mWiimotes.clear();
    mWii.reset();
}

void WiiControllerSingleton::setKeyboard(const std::shared_ptr<Keyboard>& keyboard)
{
    std::lock_guard lock(mKeyboardMutex);
    mKeyboard = keyboard;
}

std::shared_ptr<Keyboard> WiiControllerSingleton::keyboard() const
{
    std::lock_guard lock(mKeyboardMutex);
    return mKeyboard;
}

void WiiControllerSingleton::clearActionFlags()
{
    mFireRocket = false;
    mEscape = false;
}

void WiiControllerSingleton::setSteering(bool buttonsSteer, bool tiltSteer)
{
    // Both modes are atomics that the polling thread reads with its next event; clearing the flags
    // drops a press left over from the previous state.
    mButtonsSteer = buttonsSteer;
    mTiltSteer = tiltSteer;
    clearActionFlags();
}

// The entry point handed to ThreadHelper; its argument is the controller the constructor passed as
// this.
void* WiiControllerSingleton::updateThread(void* controller)
{
    static_cast<WiiControllerSingleton*>(controller)->run();
    return nullptr;
}

void WiiControllerSingleton::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(kPollMilliseconds);
    // Starting one period in the past makes the first cycle due at once.
    auto lastCycle = Clock::now() - period;
    while (mThreadRunning.load()) {
        const auto now = Clock::now();
        if (mConnected.load() && now - lastCycle >= period) {
            lastCycle = now;
            update();
            continue;
        }
        // Sleep until the next cycle is due, or a while when there is nothing to poll.
        const auto wait = mConnected.load() ? lastCycle + period - now : Clock::duration(period);
        std::unique_lock lock(mWakeMutex);
        mWake.wait_for(lock, wait, [this] { return !mThreadRunning.load(); });
    }
    mThreadTerminated = true;
}

void WiiControllerSingleton::setDevicesLocked(WiiBackend::Devices devices)
{
    mWiimotes = std::move(devices);
    // Only the first device decides, since update() only ever reads the first one; an empty list
    // is never a board.
    mBalanceBoard = !mWiimotes.empty() && mWiimotes.front()->isBalanceBoard();
}

bool WiiControllerSingleton::connectWiiMote(unsigned timeout, bool keepTrying)
{
    std::lock_guard lock(mDeviceMutex);
    return connectLocked(timeout, keepTrying);
}

bool WiiControllerSingleton::connectLocked(unsigned timeout, bool keepTrying)
{
    // Cleared first, so update() and isUsingBalanceBoard() treat the controller as disconnected
    // while the search runs.
    mConnected = false;
    // Keys held by the previous device are released before the list is emptied.
    if (!mWiimotes.empty())
        handleDisconnection();
    setDevicesLocked({});
    bool searched = false;
    for (;;) {
        if (!mWiimotes.empty()) {
            // A new connection restarts the greeting countdown and drops any pending reload.
            mInitCountdown = 0;
            mReloadWiimotes = false;
            mConnected = true;
            return true;
        }
        // The first pass always searches. After that, without keepTrying, one empty search ends
        // with false; with it, the loop repeats until a device appears or the controller shuts
        // down.
        if (searched && (!keepTrying || !mThreadRunning.load()))
            return false;
        // Without a backend a search finds nothing; passing mThreadRunning lets the backend stop
        // waiting when the controller ends.
        WiiBackend::Devices found = mWii ? mWii->find(timeout, mThreadRunning) : WiiBackend::Devices{};
        searched = true;
        const std::size_t count = found.size();
        if (count > 0)
            setDevicesLocked(std::move(found));
        Kit::Utils::message() << ("Found: " + std::to_string(count) + " WiiMotes.\n") << std::flush;
    }
}

bool WiiControllerSingleton::isUsingBalanceBoard() const
{
    // Both flags are needed, so a board from an earlier connection does not count while
    // disconnected.
    return mConnected.load() && mBalanceBoard.load();
}

void WiiControllerSingleton::getBalanceBoardValues(int& topLeft, int& topRight, int& bottomLeft,
                                                   int& bottomRight) const
{
    std::lock_guard lock(mBoardMutex);
    topLeft = mBoardTopLeft;
    topRight = mBoardTopRight;
    bottomLeft = mBoardBottomLeft;
    bottomRight = mBoardBottomRight;
}

void WiiControllerSingleton::update()
{
    std::lock_guard lock(mDeviceMutex);
    if (!mConnected.load())
        return;

    // A connected controller whose list has emptied gets one search of kThreadSearchSeconds, with
    // the device lock held for its whole length.
    if (mWiimotes.empty() && !connectLocked(kThreadSearchSeconds, false))
        mConnected = false;
    // After a loss, the devices the driver offers now are taken without waiting. Anything but
    // exactly one device leads to a fresh search, which first releases keys and empties the list.
    if (mReloadWiimotes) {
        mReloadWiimotes = false;
        setDevicesLocked(mWii ? mWii->connected() : WiiBackend::Devices{});
        if (mWiimotes.size() != 1 && !connectLocked(kThreadSearchSeconds, false))
            mConnected = false;
    }
    if (mWiimotes.empty())
        return;

    // Held for the cycle, whatever a search does to the list meanwhile.
    const std::shared_ptr<WiiDevice> device = mWiimotes.front();
    updateRumble(*device);

    // Read once, so every event of this cycle goes to the same handler.
    const bool board = device->isBalanceBoard();
    // The count starts at 0 on connection. At 10 ms a cycle, the remote is greeted on the cycle
    // whose old value is 100, about a second in. initMote then sets -1, which stops the count
    // until the next connection.
    if (mInitCountdown >= 0) {
        if (mInitCountdown++ >= kGreetingCycles)
            initMote(*device);
    }

    WiiEvent event;
    // Drains every waiting event in this cycle, so key changes never pile up behind the device.
    while (device->nextEvent(event)) {
        if (event.type == WiiEvent::Type::Disconnected) {
            handleDisconnection();
            // The list is reloaded on the next cycle, and no further event of this device is read.
            mReloadWiimotes = true;
            Kit::Utils::message() << "Lost connection to WiiMote.\n" << std::flush;
            break;
        }
        if (board)
            handleBoardInput(*device, event.state);
        else
            handleRemoteInput(*device, event.state);
    }
}

void WiiControllerSingleton::updateRumble(WiiDevice& device)
{
    // Example: a budget of 25 runs the motor through cycles that leave 15 and then 5. On the third
    // cycle the motor is switched on and then off again, and the budget ends at 0.
    int budget = mRumble.load();
    if (budget <= 0)
        return;
    device.setRumble(true);
    int left = budget - kRumblePerCycle;
    if (left <= 0) {
        left = 0;
        device.setRumble(false);
    }
    // A new budget set by the game meanwhile wins.
    mRumble.compare_exchange_strong(budget, left);
}

void WiiControllerSingleton::initMote(WiiDevice& device)
{
    // A balance board gets no greeting, but its countdown still ends.
    if (!device.isBalanceBoard()) {
        device.setLeds(kFirstLed);
        device.setRumble(true);
        // The polling thread sleeps here with the device lock held.
        std::this_thread::sleep_for(kGreetingRumble);
        device.setRumble(false);
        device.setInfrared(false);
        // Motion sensing follows the current tilt mode; handleRemoteInput keeps it in step
        // afterwards.
        device.setMotionSensing(mTiltSteer.load());
    }
    mInitCountdown = -1;
}

void WiiControllerSingleton::handleBoardInput(WiiDevice& device, const WiiInputState& state)
{
    const float total = state.weightTotal;
    if (total <= 0.0f) {
        // Nobody on the board: the shares keep their last values.
        device.setMotionSensing(false);
        return;
    }
    // Each share is the sensor's percent of the total, truncated: 30 of 90 gives 33, so the four
    // can add up to less than 100. A negative reading becomes 0.
    auto share = [total](float weight) {
        const int percent = static_cast<int>(weight * 100.0f / total);
        return percent < 0 ? 0 : percent;
    };
    {
        std::lock_guard lock(mBoardMutex);
        mBoardTopLeft = share(state.weightTopLeft);
        mBoardTopRight = share(state.weightTopRight);
        mBoardBottomLeft = share(state.weightBottomLeft);
        mBoardBottomRight = share(state.weightBottomRight);
    }
    // A board presses no keys; sending all-false inputs releases any key still recorded as held.
    sendKeystroke(false, false, false, false, false, false);
}

void WiiControllerSingleton::handleRemoteInput(WiiDevice& device, const WiiInputState& state)
{
    bool left = false;
    bool right = false;
    // With button steering off, left and right stay false unless tilt sets them.
    if (mButtonsSteer.load()) {
        left = state.isHeld(WiiButton::MINUS) || state.isHeld(WiiButton::LEFT);
        right = state.isHeld(WiiButton::PLUS) || state.isHeld(WiiButton::RIGHT);
    }
    // With tilt on and the accelerometer already reporting, tilt replaces the buttons: a pitch of
    // 20 steers left, -20 steers right, 5 steers neither. If the accelerometer is not reporting
    // yet, motion sensing is switched on and the buttons steer for this event.
    if (!mTiltSteer.load()) {
        device.setMotionSensing(false);
    } else if (device.isUsingAccelerometer()) {
        left = state.pitch > kTiltThreshold;
        right = state.pitch < -kTiltThreshold;
    } else {
        device.setMotionSensing(true);
    }
    // Up and down come from the pad, fire from A or B and escape from HOME, whatever the steering
    // mode.
    sendKeystroke(left, right, state.isHeld(WiiButton::UP), state.isHeld(WiiButton::DOWN),
                  state.isHeld(WiiButton::A) || state.isHeld(WiiButton::B), state.isHeld(WiiButton::HOME));
}

void WiiControllerSingleton::handleDisconnection()
{
    // A remote that is gone holds no key down any more.
    sendKeystroke(false, false, false, false, false, false);
}

void WiiControllerSingleton::sendKeystroke(bool left, bool right, bool up, bool down, bool fire, bool escape)
{
    // The order matches the Input enum, by which keyChanges indexes its key table.
    const std::array<bool, INPUT_COUNT> now{left, right, up, down, fire, escape};
    // The lock guards mLastKeyState, which the polling thread and the destructor both write; it is
    // recursive because the polling thread already holds it when it gets here.
    std::lock_guard lock(mDeviceMutex);
    const std::shared_ptr<Keyboard> target = keyboard();
    // Without a keyboard nothing is recorded as sent, so the first call after setKeyboard sends
    // the full difference.
    if (!target)
        return;
    std::vector<KeyChange> changes = keyChanges(now);
    // An unchanged set of inputs posts nothing.
    if (changes.empty())
        return;
    // The main thread applies them at the start of its next frame, where the
    // window's own key presses arrive too: each press is then just pressed
    // for exactly one frame, and none is aged before the game saw it.
    MainThreadQueue::post([target, changes = std::move(changes)] { applyKeyChanges(*target, changes); });
}

void WiiControllerSingleton::releaseKeysNow()
{
    std::lock_guard lock(mDeviceMutex);
    // Applied at once rather than queued; all-false inputs release every key recorded as held and
    // clear the record.
    if (const std::shared_ptr<Keyboard> target = keyboard())
        applyKeyChanges(*target, keyChanges({}));
}

std::vector<WiiControllerSingleton::KeyChange> WiiControllerSingleton::keyChanges(const std::array<bool, INPUT_COUNT>& now)
{
    // Each input maps to two keys. Fire maps to both SPACE and ENTER; every other input names one
    // key twice, which yields two identical changes.
    static constexpr std::array<std::array<eKey, 2>, INPUT_COUNT> keys{{
        {KEY_LEFT, KEY_LEFT},
        {KEY_RIGHT, KEY_RIGHT},
        {KEY_UP, KEY_UP},
        {KEY_DOWN, KEY_DOWN},
        {KEY_SPACE, KEY_ENTER},
        {KEY_ESCAPE, KEY_ESCAPE},
    }};
    std::vector<KeyChange> changes;
    // Releases first, then presses, each in the inputs' order.
    for (int i = 0; i < INPUT_COUNT; ++i) {
        // Example: left was last sent, and now right and fire are held. This pass releases LEFT
        // twice, and the next presses RIGHT twice, then SPACE and ENTER, both marked fire.
        // Releasing first means a switch from left to right never shows both keys held.
        if (mLastKeyState[i] && !now[i]) {
            for (eKey key : keys[i])
                changes.push_back({key, false, false, false});
            mLastKeyState[i] = false;
        }
    }
    for (int i = 0; i < INPUT_COUNT; ++i) {
        if (!mLastKeyState[i] && now[i]) {
            for (eKey key : keys[i])
                changes.push_back({key, true, i == IN_FIRE, i == IN_ESCAPE});
            mLastKeyState[i] = true;
        }
    }
    return changes;
}

void WiiControllerSingleton::applyKeyChanges(Keyboard& keyboard, const std::vector<KeyChange>& changes)
{
    // Changes are applied in order, so the releases of a batch land before its presses.
    for (const KeyChange& change : changes) {
        if (!change.pressed) {
            keyboard.setKeyReleased(change.key);
            continue;
        }
        keyboard.setKeyPressed(change.key);
        // The flags are only raised here. Two fire presses before the game takes the flag still
        // count as one.
        if (change.fire)
            mFireRocket = true;
        if (change.escape)
            mEscape = true;
    }
}
