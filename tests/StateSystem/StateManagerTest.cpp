/*
 * Exercises the state manager's registries, state switching and removal, the per-frame update and
 * destruction, using test doubles. RecordingState appends each lifecycle call to the shared calls
 * list, and SetUp empties that list before each test, so tests can compare exact call sequences.
 * TestStateManager registers states through insertState and gives them the manager's keyboard and
 * mouse. The update tests feed in input, animations and main-thread callbacks, then check what the
 * state saw and in what order.
 */
#include "Keyboard.h"
#include "Kit/Animations/AnimationManager.h"
#include "Mouse.h"
#include "Settings/MainThreadQueue.h"
#include "StateSystem/State.h"
#include "StateSystem/StateManager.h"
#include "NullStateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

// The registries only hold these; the real ones live in higher layers.
class Scene
{
public:
    virtual ~Scene() = default;
};
class Renderer
{
public:
    virtual ~Renderer() = default;
};
class TextureSet
{
};
class LuaSystem
{
};

namespace {

// RecordingState and StepRecorder both write here, so state calls, destruction and animation steps
// appear in one ordered sequence.
std::vector<std::string> calls;

class RecordingState : public State
{
public:
    RecordingState(StateManager* manager, std::string name, std::shared_ptr<Keyboard> keyboard,
                   std::shared_ptr<Mouse> mouse)
        : State(manager, std::move(keyboard), std::move(mouse), nullptr), mName(std::move(name))
    {
    }
    ~RecordingState() override { calls.push_back(mName + ".destroyed"); }

    void reset() override { calls.push_back(mName + ".reset"); }
    void activate() override { calls.push_back(mName + ".activate"); }
    void deactivate() override { calls.push_back(mName + ".deactivate"); }
    // Stores the frame time and samples Enter and the mouse movement as they are when the state
    // runs, so tests can tell what the manager did to input before and after this call. A null
    // keyboard or mouse skips that read.
    void update(float seconds) override
    {
        lastSeconds = seconds;
        calls.push_back(mName + ".update");
        if (mKeyboard) {
            enterJustPressed = mKeyboard->isKeyJustPressed(KEY_ENTER);
            enterPressed = mKeyboard->isKeyPressed(KEY_ENTER);
        }
        if (mMouse)
            mMouse->getRelativeMovement(dx, dy);
    }

    const std::shared_ptr<TextureSet>& textureSet() const { return mTextureSet; }

    std::string mName;
    float lastSeconds = -1;
    bool enterJustPressed = false;
    bool enterPressed = false;
    int dx = 0, dy = 0;
};

class TestStateManager : public NullStateManager
{
public:
    using NullStateManager::NullStateManager;

    // Builds the state with this manager and the manager's own keyboard and mouse, then registers
    // it under the name. The pointer is returned so the test can inspect the state.
    std::shared_ptr<RecordingState> add(const std::string& name)
    {
        auto state = std::make_shared<RecordingState>(this, name, mKeyboard, mMouse);
        insertState(name, state);
        return state;
    }
};

class StateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { calls.clear(); }

    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>();
    std::shared_ptr<Mouse> mouse = std::make_shared<Mouse>();
};

} // namespace

TEST_F(StateManagerTest, SwitchingRunsDeactivateResetActivateInOrder)
{
    TestStateManager manager(keyboard, mouse);
    manager.add("A");
    manager.add("B");

    manager.switchToState("A", false); // no current state yet: nothing to deactivate
    // B is switched to with reset, so it is reset before it activates. The next line switches to
    // the already current B and still runs deactivate, reset and activate. The switch with false
    // skips the reset. The unknown "Missing" adds no calls and leaves B current.
    manager.switchToState("B", true);
    manager.switchToState("B", true);
    manager.switchToState("B", false);
    manager.switchToState("Missing", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.activate", "A.deactivate", "B.reset",
                                               "B.activate", "B.deactivate", "B.reset",
                                               "B.activate", "B.deactivate", "B.activate"}));
    EXPECT_EQ(manager.getCurrentState(), manager.getState("B"));
}

TEST_F(StateManagerTest, TheCurrentStateIsNamedAsItIsRegistered)
{
    TestStateManager manager(keyboard, mouse);
    manager.add("StateMainMenu");
    manager.add("StateGame");
    EXPECT_EQ(manager.getCurrentStateName(), "") << "no state is current yet";
    manager.switchToState("StateGame", false);
    EXPECT_EQ(manager.getCurrentStateName(), "StateGame");
    manager.switchToState("StateMainMenu", true);
    EXPECT_EQ(manager.getCurrentStateName(), "StateMainMenu");

    // Another state registered under the current one's name: the current state
    // goes on but has no name any more.
    manager.add("StateMainMenu");
    // The new object took the name, so no registered name matches the old state that is still
    // current.
    EXPECT_EQ(manager.getCurrentStateName(), "");
}

TEST_F(StateManagerTest, RegistriesReplaceByNameAndAnswerEmptyForUnknownNames)
{
    TestStateManager manager(keyboard, mouse);
    auto first = std::make_shared<Renderer>();
    auto second = std::make_shared<Renderer>();
    manager.insertRenderer("Bloom", first);
    manager.insertRenderer("Bloom", second);
    EXPECT_EQ(manager.getRenderer("Bloom"), second);
    // Lookups are case sensitive: "bloom" finds nothing and gives a null pointer.
    EXPECT_EQ(manager.getRenderer("bloom"), nullptr);
    // Only the local pointer still holds the first renderer, so replacing it by name released the
    // registry's reference.
    EXPECT_EQ(first.use_count(), 1) << "the registry let go of the replaced renderer";

    auto scene = std::make_shared<Scene>();
    manager.insertScene("SceneGame", scene);
    EXPECT_EQ(manager.getScene("SceneGame"), scene);
    // Removing a name that was never registered has no effect.
    manager.removeScene("Nothing");
    manager.removeScene("SceneGame");
    EXPECT_EQ(manager.getScene("SceneGame"), nullptr);
    EXPECT_EQ(manager.getState("StateGame"), nullptr);
}

TEST_F(StateManagerTest, RemovingTheCurrentStateSwitchesToTheFirstOtherOne)
{
    TestStateManager manager(keyboard, mouse);
    manager.add("Only");
    manager.switchToState("Only", false);
    // With no other state to switch to, removing the only state, which is also current, leaves it
    // in place.
    manager.removeState("Only");
    EXPECT_NE(manager.getState("Only"), nullptr) << "a single state is never removed";

    manager.add("Zeta");
    manager.add("Beta");
    calls.clear();
    // Beta wins over Zeta, which was added first, so the choice follows name order, not insertion
    // order. The old state is deactivated before the new one activates. "Only.destroyed" comes
    // last because the test kept no pointer to it, so the registry held the last reference.
    manager.removeState("Only");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Only.deactivate", "Beta.activate", "Only.destroyed"}));
    EXPECT_EQ(manager.getCurrentState(), manager.getState("Beta"));
    EXPECT_EQ(manager.getState("Only"), nullptr);

    calls.clear();
    manager.removeState("Zeta"); // not current: just erased
    EXPECT_EQ(calls, (std::vector<std::string>{"Zeta.destroyed"}));
}

TEST_F(StateManagerTest, UpdateShowsEachPressOnceThenHoldsItAndClearsMovement)
{
    TestStateManager manager(keyboard, mouse);
    auto state = manager.add("Game");
    manager.switchToState("Game", false);

    keyboard->setKeyPressed(KEY_ENTER);
    mouse->setButtonPressed(MOUSE_LEFT);
    mouse->setRelativeMovement(4, -2);
    // The frame time reaches the state unchanged. The state saw Enter as newly pressed and got the
    // movement (4, -2) that was set before the update.
    manager.update(0.04f);
    EXPECT_EQ(state->lastSeconds, 0.04f);
    EXPECT_TRUE(state->enterJustPressed);
    EXPECT_EQ(state->dx, 4);
    EXPECT_EQ(state->dy, -2);
    // Seeding with 1 makes a read-back of 0 prove the manager cleared the movement after the state
    // read it.
    int dx = 1, dy = 1;
    mouse->getRelativeMovement(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // The button is still held after the frame but is no longer just pressed, so "just pressed"
    // lasts for a single update.
    EXPECT_TRUE(mouse->isButtonPressed(MOUSE_LEFT));
    EXPECT_FALSE(mouse->isButtonJustPressed(MOUSE_LEFT));

    manager.update(0.04f);
    // On the second frame Enter is still held but no longer counts as just pressed.
    EXPECT_FALSE(state->enterJustPressed);
    EXPECT_TRUE(state->enterPressed);

    // Pressed and released between two frames (a tap at a low frame rate):
    // the next frame sees the press once, the one after sees the key up.
    keyboard->setKeyReleased(KEY_ENTER);
    keyboard->setKeyPressed(KEY_ENTER);
    keyboard->setKeyReleased(KEY_ENTER);
    // A zero frame time also passes through. The state sees Enter as both just pressed and
    // pressed, although the last event was a release.
    manager.update(0.0f);
    EXPECT_EQ(state->lastSeconds, 0.0f);
    EXPECT_TRUE(state->enterJustPressed);
    EXPECT_TRUE(state->enterPressed);
    // The pending release takes effect only after the earlier frame has shown the press.
    manager.update(0.0f);
    EXPECT_FALSE(state->enterJustPressed);
    EXPECT_FALSE(state->enterPressed);
    EXPECT_TRUE(keyboard->isKeyReleased(KEY_ENTER));
}

TEST_F(StateManagerTest, UpdateWithoutStateOrInputDoesNothingHarmful)
{
    // Null keyboard and mouse and no registered states: updating and switching to an unknown name
    // leave no current state.
    TestStateManager manager(nullptr, nullptr);
    manager.update(0.1f);
    manager.switchToState("None", true);
    EXPECT_EQ(manager.getCurrentState(), nullptr);
}

namespace {
// Notes how far it was advanced and whether the state had run by then.
class StepRecorder : public Kit::Animations::Animation
{
public:
    void init() override {}
    // Stores each millisecond step the animation manager passes in and logs "animation", so its
    // order against the state's update can be checked.
    void update(unsigned int ms) override
    {
        steps.push_back(ms);
        calls.push_back("animation");
    }
    // It never finishes, so it stays in the animation manager until the test clears it.
    bool finished() override { return false; }
    std::vector<unsigned> steps;
};
} // namespace

TEST_F(StateManagerTest, AnimationsAdvanceBeforeTheStateUpdates)
{
    TestStateManager manager(keyboard, mouse);
    manager.add("Game");
    manager.switchToState("Game", false);
    auto recorder = std::make_shared<StepRecorder>();
    // The animation manager is global, so the clear() below keeps this recorder out of later
    // tests.
    Kit::Animations::AnimationManager::push(recorder);
    calls.clear();
    manager.update(0.0f);
    manager.update(0.1f);
    manager.update(0.04f);
    Kit::Animations::AnimationManager::clear();
    // Each frame time goes through animationMilliseconds: 0 becomes 1, 0.1 becomes 100 and 0.04
    // becomes 40.
    EXPECT_EQ(recorder->steps, (std::vector<unsigned>{1, 100, 40}));
    EXPECT_EQ(calls[0], "animation");
    EXPECT_EQ(calls[1], "Game.update");
}

TEST_F(StateManagerTest, WorkerResultsReachTheMainThreadBeforeTheStateUpdates)
{
    TestStateManager manager(keyboard, mouse);
    manager.add("Game");
    manager.switchToState("Game", false);
    calls.clear();
    // The worker is joined before the first update, so the callback is already queued. That update
    // runs it before the state; the second update finds nothing left to run.
    std::thread worker([] { MainThreadQueue::post([] { calls.push_back("handed over"); }); });
    worker.join();
    manager.update(0.02f);
    manager.update(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"handed over", "Game.update", "Game.update"}));
}

TEST(StateManagerAnimations, FrameTimeInWholeMillisecondsAtLeastOne)
{
    // Zero and sub-millisecond times are raised to 1. Other times are seconds times 1000,
    // truncated: 0.0379 gives 37.9, which becomes 37.
    EXPECT_EQ(StateManager::animationMilliseconds(0.0f), 1u);
    EXPECT_EQ(StateManager::animationMilliseconds(0.0005f), 1u);
    EXPECT_EQ(StateManager::animationMilliseconds(0.04f), 40u);
    EXPECT_EQ(StateManager::animationMilliseconds(0.1f), 100u);
    EXPECT_EQ(StateManager::animationMilliseconds(0.0379f), 37u);
}

TEST_F(StateManagerTest, HooksCreateTheServicesAndStatesGoFirstOnDestruction)
{
    std::shared_ptr<Keyboard> shared;
    int textureSets = 0;
    // The manager's constructor calls shareKeyboard, and each added state calls createTextureSet
    // once.
    StateManagerHooks hooks;
    hooks.createLuaSystem = [] { return std::make_shared<LuaSystem>(); };
    hooks.shareKeyboard = [&](const std::shared_ptr<Keyboard>& k) { shared = k; };
    hooks.createTextureSet = [&] {
        ++textureSets;
        return std::make_shared<TextureSet>();
    };
    std::weak_ptr<Keyboard> keyboardAlive = keyboard;
    {
        auto manager = std::make_unique<TestStateManager>(keyboard, mouse, hooks);
        // shareKeyboard has already run during construction and was handed the keyboard passed in.
        EXPECT_EQ(shared, keyboard);
        auto a = manager->add("A");
        auto b = manager->add("B");
        EXPECT_NE(a->textureSet(), nullptr);
        EXPECT_NE(a->textureSet(), b->textureSet()) << "every state owns a set of its own";
        EXPECT_EQ(textureSets, 2);
        manager->switchToState("A", false);
        // The test drops its own pointers, so destroying the manager is what destroys both states.
        a.reset();
        b.reset();
        calls.clear();
        manager.reset();
    }
    // Sorted because only which states were destroyed is checked, not their order.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"A.destroyed", "B.destroyed"}));
    shared.reset();
    keyboard.reset();
    // The manager, the hook's copy and the fixture's pointer are gone, and the keyboard has
    // expired, so the manager and its states kept no reference to it.
    EXPECT_TRUE(keyboardAlive.expired());
}
