/*
 * Stands in for Wii remotes, balance boards and their discovery, so the Wii controller can be
 * driven without hardware. A test queues input or disconnection events on a FakeWiiDevice, and the
 * controller drains them one at a time through nextEvent. Each LED, rumble, motion or infrared
 * request the controller makes is kept as a line of text for the test to read back. FakeWiiBackend
 * hands out whatever devices were plugged in and counts how often it was searched or reread. Every
 * member that the test thread and a polling thread share sits behind its object's own mutex.
 */
#pragma once

#include "Scene/Wii/WiiBackend.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace WiiTest {

// A Wii remote or balance board for the tests: they queue its events and read
// back what the controller asked of it. Safe to feed from the test thread
// while the controller's polling thread reads it.
class FakeWiiDevice : public WiiDevice
{
public:
    explicit FakeWiiDevice(bool board = false) : mBoard(board) {}

    bool isBalanceBoard() const override { return mBoard; }

    // Hands out queued events oldest first; on an empty queue it returns false and leaves event as
    // it was.
    bool nextEvent(WiiEvent& event) override
    {
        std::lock_guard lock(mMutex);
        if (mEvents.empty())
            return false;
        event = mEvents.front();
        mEvents.pop_front();
        return true;
    }
    void setLeds(unsigned mask) override { record("leds " + std::to_string(mask)); }
    void setRumble(bool on) override { record(on ? "rumble on" : "rumble off"); }
    // Logs a request only when it changes the mode, so asking twice for the same mode leaves one
    // entry. The flag is set under the same lock, so isUsingAccelerometer sees the new mode at
    // once.
    void setMotionSensing(bool on) override
    {
        std::lock_guard lock(mMutex);
        if (on != mAccelerometer)
            mCalls.push_back(on ? "motion on" : "motion off");
        mAccelerometer = on;
    }
    bool isUsingAccelerometer() const override
    {
        std::lock_guard lock(mMutex);
        return mAccelerometer;
    }
    void setInfrared(bool on) override { record(on ? "ir on" : "ir off"); }

    void pushInput(const WiiInputState& state)
    {
        std::lock_guard lock(mMutex);
        mEvents.push_back({WiiEvent::Type::Input, state});
    }
    void pushButtons(std::uint32_t buttons)
    {
        WiiInputState state;
        state.buttons = buttons;
        pushInput(state);
    }
    void pushDisconnection()
    {
        std::lock_guard lock(mMutex);
        mEvents.push_back({WiiEvent::Type::Disconnected, {}});
    }
    // True once nextEvent has taken every queued event, input and disconnection alike.
    bool eventsTaken() const
    {
        std::lock_guard lock(mMutex);
        return mEvents.empty();
    }
    // Returns a copy taken under the lock, so the caller can go through it while the polling
    // thread keeps recording.
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(mMutex);
        return mCalls;
    }
    void clearCalls()
    {
        std::lock_guard lock(mMutex);
        mCalls.clear();
    }

private:
    void record(std::string call)
    {
        std::lock_guard lock(mMutex);
        mCalls.push_back(std::move(call));
    }

    const bool mBoard;
    // Mutable so that the const readers can lock it as well.
    mutable std::mutex mMutex;
    std::deque<WiiEvent> mEvents;
    std::vector<std::string> mCalls;
    bool mAccelerometer = false;
};

// A balance board's input with these weights on its four sensors.
inline WiiInputState standingOn(float topLeft, float topRight, float bottomLeft, float bottomRight)
{
    WiiInputState state;
    state.weightTopLeft = topLeft;
    state.weightTopRight = topRight;
    state.weightBottomLeft = bottomLeft;
    state.weightBottomRight = bottomRight;
    // The total is the plain sum of the four sensors: 10, 20, 30 and 40 give 100.
    state.weightTotal = topLeft + topRight + bottomLeft + bottomRight;
    return state;
}

// Hands out the devices the test plugs in; counts the searches.
class FakeWiiBackend : public WiiBackend
{
public:
    // Each call counts as one search and keeps its timeout. The cancel flag is ignored, and the
    // plugged-in list is returned by value as it stands.
    Devices find(unsigned timeoutSeconds, const std::atomic<bool>&) override
    {
        std::lock_guard lock(mMutex);
        ++mSearches;
        mLastTimeout = timeoutSeconds;
        return mDevices;
    }
    Devices connected() override
    {
        std::lock_guard lock(mMutex);
        // Counted apart from searches, so a test can tell a full search from a plain reread.
        ++mRereads;
        return mDevices;
    }

    void plugIn(std::shared_ptr<WiiDevice> device)
    {
        std::lock_guard lock(mMutex);
        mDevices.push_back(std::move(device));
    }
    void unplugAll()
    {
        std::lock_guard lock(mMutex);
        mDevices.clear();
    }
    int searches() const
    {
        std::lock_guard lock(mMutex);
        return mSearches;
    }
    int rereads() const
    {
        std::lock_guard lock(mMutex);
        return mRereads;
    }
    unsigned lastTimeout() const
    {
        std::lock_guard lock(mMutex);
        return mLastTimeout;
    }

private:
    mutable std::mutex mMutex;
    Devices mDevices;
    int mSearches = 0;
    int mRereads = 0;
    unsigned mLastTimeout = 0;
};

} // namespace WiiTest
