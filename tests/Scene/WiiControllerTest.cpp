#include "FakeWiiDevice.h"

#include "CapturedStdout.h"
#include "Keyboard.h"
#include "Kit/Utils/Log.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Scene/Wii/XWiimoteBackend.h"
#include "Settings/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace WiiTest;

namespace {

// Waits (bounded) until the condition holds; false when it never did.
template <class Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

WiiInputState tilted(float pitch, std::uint32_t buttons = 0)
{
    WiiInputState state;
    state.pitch = pitch;
    state.buttons = buttons;
    return state;
}

} // namespace

// A controller without its own thread: the tests run the poll cycles.
class WiiController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kit::Utils::muteChannels(false);
        WiiControllerSingleton::clearActionFlags();
        auto owned = std::make_unique<FakeWiiBackend>();
        backend = owned.get();
        controller = std::make_unique<WiiControllerSingleton>(std::move(owned), false);
        controller->setKeyboard(keyboard);
    }
    void TearDown() override
    {
        controller.reset();
        Kit::Utils::muteChannels(true);
        WiiControllerSingleton::clearActionFlags();
    }

    std::shared_ptr<FakeWiiDevice> connectRemote(bool board = false)
    {
        auto device = std::make_shared<FakeWiiDevice>(board);
        backend->plugIn(device);
        EXPECT_TRUE(controller->connectWiiMote(2, false));
        return device;
    }

    // Poll cycles, each followed by the main thread's frame start, where the
    // key changes arrive.
    void cycles(int n)
    {
        for (int i = 0; i < n; ++i) {
            controller->update();
            MainThreadQueue::runPending();
        }
    }

    void send(bool left, bool right, bool up, bool down, bool fire, bool escape)
    {
        controller->sendKeystroke(left, right, up, down, fire, escape);
        MainThreadQueue::runPending();
    }

    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    FakeWiiBackend* backend = nullptr;
    std::unique_ptr<WiiControllerSingleton> controller;
};

TEST_F(WiiController, WithoutRemoteTheSearchSaysSoAndNothingPolls)
{
    TestSupport::CapturedStdout out;
    EXPECT_FALSE(controller->connectWiiMote(2, false));
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(controller->isUsingBalanceBoard());
    EXPECT_EQ(backend->lastTimeout(), 2u);
    EXPECT_EQ(out.count("Message: Found: 0 WiiMotes.\n"), 1);
    cycles(3);
    EXPECT_EQ(backend->searches(), 1) << "an unconnected controller does not search by itself";
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
}

// The kernel driver's backend on a machine without remotes: the search gives
// up after its timeout and the game goes on.
TEST(WiiControllerDriver, FindsNoRemoteHereAndSaysSo)
{
    Kit::Utils::muteChannels(false);
    TestSupport::CapturedStdout out;
    {
        WiiControllerSingleton controller(std::make_unique<XWiimoteBackend>());
        EXPECT_FALSE(controller.connectWiiMote(1, false));
        EXPECT_FALSE(controller.isConnected());
    }
    Kit::Utils::muteChannels(true);
    EXPECT_EQ(out.count("Message: Found: 0 WiiMotes.\n"), 1);
}

TEST_F(WiiController, ConnectsTheFirstRemoteFound)
{
    TestSupport::CapturedStdout out;
    auto device = connectRemote();
    backend->plugIn(std::make_shared<FakeWiiDevice>(true));
    EXPECT_TRUE(controller->isConnected());
    EXPECT_FALSE(controller->isUsingBalanceBoard()) << "the first device is a remote";
    EXPECT_EQ(out.count("Found: 1 WiiMotes."), 1);
}

// Each input maps to its keys; a held input is one press (the keyboard ages
// it), releasing releases all its keys, and fire and escape raise their flags.
TEST_F(WiiController, InputsPressAndReleaseTheirKeysOnce)
{
    struct Case {
        const char* name;
        std::array<bool, 6> inputs;
        std::vector<eKey> keys;
        bool fire;
        bool escape;
    };
    const std::vector<Case> cases{
        {"left", {true, false, false, false, false, false}, {KEY_LEFT}, false, false},
        {"right", {false, true, false, false, false, false}, {KEY_RIGHT}, false, false},
        {"up", {false, false, true, false, false, false}, {KEY_UP}, false, false},
        {"down", {false, false, false, true, false, false}, {KEY_DOWN}, false, false},
        {"fire", {false, false, false, false, true, false}, {KEY_SPACE, KEY_ENTER}, true, false},
        {"escape", {false, false, false, false, false, true}, {KEY_ESCAPE}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WiiControllerSingleton::clearActionFlags();
        auto sendAll = [&](bool on) {
            const auto& i = c.inputs;
            send(on && i[0], on && i[1], on && i[2], on && i[3], on && i[4], on && i[5]);
        };
        sendAll(true);
        for (eKey key : c.keys)
            EXPECT_TRUE(keyboard->isKeyJustPressed(key));
        EXPECT_EQ(WiiControllerSingleton::mFireRocket.load(), c.fire);
        EXPECT_EQ(WiiControllerSingleton::mEscape.load(), c.escape);

        WiiControllerSingleton::clearActionFlags();
        keyboard->updateToPressedUnchanged();
        sendAll(true);
        for (eKey key : c.keys)
            EXPECT_TRUE(keyboard->isKeyPressed(key) && !keyboard->isKeyJustPressed(key))
                << "a held input sends nothing more";
        EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());

        sendAll(false);
        EXPECT_FALSE(keyboard->isSomeKeyPressed());
    }
}

// Releases go out before presses: switching from left to right in one event
// leaves LEFT released and RIGHT just pressed, and switching back presses LEFT
// anew.
TEST_F(WiiController, ReleasesGoOutBeforePresses)
{
    send(true, false, false, false, false, false);
    keyboard->updateToPressedUnchanged();
    send(false, true, false, false, false, false);
    EXPECT_TRUE(keyboard->isKeyReleased(KEY_LEFT));
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_RIGHT));
    send(true, false, false, false, false, false);
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_LEFT));
    EXPECT_TRUE(keyboard->isKeyReleased(KEY_RIGHT));
}

TEST_F(WiiController, ButtonsAndTiltSteer)
{
    auto device = connectRemote();
    struct Case {
        const char* name;
        bool tilt;
        bool accelerometer;
        WiiInputState state;
        bool left;
        bool right;
    };
    const std::vector<Case> cases{
        {"minus and pad left together", false, false, tilted(0, WiiButton::MINUS | WiiButton::LEFT), true, false},
        {"plus", false, false, tilted(0, WiiButton::PLUS), false, true},
        {"pad right", false, false, tilted(0, WiiButton::RIGHT), false, true},
        {"tilt ignored without tilt steering", false, false, tilted(40), false, false},
        {"tilt left", true, true, tilted(12.6f), true, false},
        {"tilt right", true, true, tilted(-12.6f), false, true},
        {"exactly the threshold", true, true, tilted(12.5f), false, false},
        {"exactly minus the threshold", true, true, tilted(-12.5f), false, false},
        {"buttons do nothing while tilt steers", true, true, tilted(0, WiiButton::MINUS), false, false},
        {"buttons steer until the accelerometer reports", true, false, tilted(40, WiiButton::PLUS), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->mTiltSteer = c.tilt;
        device->setMotionSensing(c.accelerometer);
        device->pushInput(c.state);
        cycles(1);
        EXPECT_EQ(keyboard->isKeyJustPressed(KEY_LEFT), c.left);
        EXPECT_EQ(keyboard->isKeyJustPressed(KEY_RIGHT), c.right);
        EXPECT_EQ(device->isUsingAccelerometer(), c.tilt) << "motion sensing follows the tilt steering";
        device->pushInput({});
        cycles(1);
        EXPECT_FALSE(keyboard->isSomeKeyPressed());
    }

    // Menu steering: without button steering the pad does not steer, but
    // the other buttons still act.
    controller->mButtonsSteer = false;
    controller->mTiltSteer = false;
    device->pushButtons(WiiButton::LEFT | WiiButton::UP | WiiButton::A);
    cycles(1);
    EXPECT_FALSE(keyboard->isKeyPressed(KEY_LEFT));
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_UP));
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_SPACE));
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_ENTER));
    EXPECT_TRUE(WiiControllerSingleton::mFireRocket.load());
}

TEST_F(WiiController, GreetsARemoteOnceOnTheHundredAndFirstCycle)
{
    controller->mTiltSteer = true;
    auto device = connectRemote();
    cycles(100);
    EXPECT_TRUE(device->calls().empty());
    cycles(1);
    EXPECT_EQ(device->calls(),
              (std::vector<std::string>{"leds 1", "rumble on", "rumble off", "ir off", "motion on"}));
    device->clearCalls();
    cycles(200);
    EXPECT_TRUE(device->calls().empty()) << "greeted once per connection";

    // A new connection greets again.
    EXPECT_TRUE(controller->connectWiiMote(2, false));
    controller->mTiltSteer = false;
    cycles(101);
    EXPECT_EQ(device->calls(),
              (std::vector<std::string>{"leds 1", "rumble on", "rumble off", "ir off", "motion off"}));
}

TEST_F(WiiController, NeverGreetsABalanceBoard)
{
    auto board = connectRemote(true);
    EXPECT_TRUE(controller->isUsingBalanceBoard());
    cycles(150);
    EXPECT_TRUE(board->calls().empty());
}

TEST_F(WiiController, RumbleBudgetRunsTwentyCycles)
{
    auto device = connectRemote();
    controller->mRumble = 200;
    cycles(19);
    auto calls = device->calls();
    EXPECT_EQ(calls, std::vector<std::string>(19, "rumble on"));
    EXPECT_EQ(controller->mRumble.load(), 10);
    cycles(1);
    calls = device->calls();
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls[19], "rumble on");
    EXPECT_EQ(calls[20], "rumble off");
    EXPECT_EQ(controller->mRumble.load(), 0);
    cycles(5);
    EXPECT_EQ(device->calls().size(), 21u) << "an empty budget leaves the motor alone";
}

TEST_F(WiiController, BalanceBoardSharesAndReleases)
{
    auto board = connectRemote(true);
    // Keys still down from a remote are released by the board's first event.
    send(true, false, false, false, false, false);

    board->pushInput(standingOn(20, 30, 10, 40));
    cycles(1);
    int tl = -1, tr = -1, bl = -1, br = -1;
    controller->getBalanceBoardValues(tl, tr, bl, br);
    EXPECT_EQ(std::vector<int>({tl, tr, bl, br}), std::vector<int>({20, 30, 10, 40}));
    EXPECT_FALSE(keyboard->isSomeKeyPressed());

    // Shares are truncated, and a negative sensor counts as 0.
    board->pushInput(standingOn(10, 20, 30, 40.5f));
    cycles(1);
    controller->getBalanceBoardValues(tl, tr, bl, br);
    EXPECT_EQ(std::vector<int>({tl, tr, bl, br}), std::vector<int>({9, 19, 29, 40}));
    board->pushInput(standingOn(30, 30, 50, -10));
    cycles(1);
    controller->getBalanceBoardValues(tl, tr, bl, br);
    EXPECT_EQ(std::vector<int>({tl, tr, bl, br}), std::vector<int>({30, 30, 50, 0}));

    // Stepping off keeps the last shares.
    board->pushInput(standingOn(0, 0, 0, 0));
    cycles(1);
    controller->getBalanceBoardValues(tl, tr, bl, br);
    EXPECT_EQ(std::vector<int>({tl, tr, bl, br}), std::vector<int>({30, 30, 50, 0}));

    // Buttons on a board press nothing.
    WiiInputState buttons = standingOn(25, 25, 25, 25);
    buttons.buttons = WiiButton::A | WiiButton::LEFT;
    board->pushInput(buttons);
    cycles(1);
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
}

// A lost remote releases every key it held down, says so, and the next cycle
// re-reads the devices: one left means no new search.
TEST_F(WiiController, DisconnectionReleasesHeldKeys)
{
    TestSupport::CapturedStdout out;
    auto device = connectRemote();
    device->pushButtons(WiiButton::LEFT | WiiButton::A);
    cycles(1);
    keyboard->updateToPressedUnchanged();
    ASSERT_TRUE(keyboard->isKeyPressed(KEY_LEFT));
    ASSERT_TRUE(keyboard->isKeyPressed(KEY_SPACE));

    device->pushDisconnection();
    cycles(1);
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
    EXPECT_EQ(out.count("Message: Lost connection to WiiMote.\n"), 1);

    cycles(1);
    EXPECT_EQ(backend->rereads(), 1);
    EXPECT_EQ(backend->searches(), 1) << "the one remote listed again is used without a search";
    EXPECT_TRUE(controller->isConnected());

    // Pressing again after the reconnection is a fresh press.
    device->pushButtons(WiiButton::LEFT);
    cycles(1);
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_LEFT));

    // Gone for good: the re-read finds nothing, the search with timeout 5
    // fails and polling stops.
    device->pushDisconnection();
    backend->unplugAll();
    cycles(1);
    cycles(1);
    EXPECT_EQ(backend->searches(), 2);
    EXPECT_EQ(backend->lastTimeout(), 5u);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
}

TEST_F(WiiController, ANewSearchReleasesTheOldRemotesKeys)
{
    auto device = connectRemote();
    device->pushButtons(WiiButton::RIGHT);
    cycles(1);
    EXPECT_TRUE(keyboard->isKeyPressed(KEY_RIGHT));
    backend->unplugAll();
    EXPECT_FALSE(controller->connectWiiMote(2, false));
    MainThreadQueue::runPending();
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
}

// The key changes and the flags reach the keyboard only when the main thread
// starts its next frame, as the window's own key presses do.
TEST_F(WiiController, ChangesArriveAtTheMainThreadsFrameStart)
{
    controller->sendKeystroke(true, false, false, false, true, false);
    EXPECT_FALSE(keyboard->isSomeKeyPressed());
    EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_LEFT));
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_SPACE));
    EXPECT_TRUE(WiiControllerSingleton::mFireRocket.load());
    controller->sendKeystroke(true, false, false, false, true, false);
    EXPECT_EQ(MainThreadQueue::runPending(), 0u) << "nothing changed, nothing sent";
}

TEST_F(WiiController, ActionFlagsAreClearedOnRequest)
{
    send(false, false, false, false, true, true);
    EXPECT_TRUE(WiiControllerSingleton::mFireRocket.load());
    EXPECT_TRUE(WiiControllerSingleton::mEscape.load());
    send(false, false, false, false, false, false);
    EXPECT_TRUE(WiiControllerSingleton::mFireRocket.load()) << "a release does not take the flag back";
    WiiControllerSingleton::clearActionFlags();
    EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());
    EXPECT_FALSE(WiiControllerSingleton::mEscape.load());

    // A state taking the remote over (a run starting, say) forgets them too.
    send(false, false, false, false, true, true);
    controller->setSteering(true, true);
    EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());
    EXPECT_FALSE(WiiControllerSingleton::mEscape.load());
    EXPECT_TRUE(controller->mButtonsSteer.load());
    EXPECT_TRUE(controller->mTiltSteer.load());
}

TEST_F(WiiController, WithoutKeyboardNothingIsPressed)
{
    controller->setKeyboard(nullptr);
    auto device = connectRemote();
    device->pushButtons(WiiButton::A);
    cycles(1);
    EXPECT_FALSE(WiiControllerSingleton::mFireRocket.load());
    controller->setKeyboard(keyboard);
    device->pushButtons(WiiButton::A);
    cycles(1);
    EXPECT_TRUE(keyboard->isKeyJustPressed(KEY_SPACE)) << "the press arrives once a keyboard is there";
}

// The polling thread on its own: it idles until a remote is connected, then
// turns the device's events into key presses that the main thread reads and
// ages meanwhile; a lost remote lets go of its keys; the controller's end
// stops the thread. (Run under ThreadSanitizer too.)
TEST(WiiControllerThread, PollsConnectedRemoteAndStopsCleanly)
{
    WiiControllerSingleton::clearActionFlags();
    auto keyboard = std::make_shared<Keyboard>();
    auto owned = std::make_unique<FakeWiiBackend>();
    FakeWiiBackend* backend = owned.get();
    auto device = std::make_shared<FakeWiiDevice>();
    {
        WiiControllerSingleton controller(std::move(owned));
        controller.setKeyboard(keyboard);
        device->pushButtons(WiiButton::LEFT);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(device->eventsTaken()) << "nothing is polled before a connection";
        EXPECT_EQ(backend->searches(), 0);

        backend->plugIn(device);
        ASSERT_TRUE(controller.connectWiiMote(2, false));
        // The test's main loop: each pass starts a frame.
        EXPECT_TRUE(eventually([&] {
            MainThreadQueue::runPending();
            return keyboard->isKeyPressed(KEY_LEFT);
        }));

        // The main thread ages the keys while the thread presses more.
        device->pushButtons(WiiButton::LEFT | WiiButton::A);
        controller.mRumble = 50;
        EXPECT_TRUE(eventually([&] {
            MainThreadQueue::runPending();
            keyboard->updateToPressedUnchanged();
            return keyboard->isKeyPressed(KEY_SPACE) && WiiControllerSingleton::mFireRocket.load();
        }));
        EXPECT_TRUE(WiiControllerSingleton::mFireRocket.exchange(false));
        EXPECT_TRUE(eventually([&] { return controller.mRumble.load() == 0; }));

        device->pushDisconnection();
        EXPECT_TRUE(eventually([&] {
            MainThreadQueue::runPending();
            return !keyboard->isSomeKeyPressed();
        }));
        controller.mTiltSteer = true;
        controller.mButtonsSteer = false;
        int tl, tr, bl, br;
        controller.getBalanceBoardValues(tl, tr, bl, br);
        EXPECT_FALSE(controller.isUsingBalanceBoard());
    }
    // The controller's end joined the thread; the device is no longer used.
    device->pushButtons(WiiButton::RIGHT);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    MainThreadQueue::runPending();
    EXPECT_FALSE(device->eventsTaken());
    EXPECT_FALSE(keyboard->isKeyPressed(KEY_RIGHT));
    WiiControllerSingleton::clearActionFlags();
}
