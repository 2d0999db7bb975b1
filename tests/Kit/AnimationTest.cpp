/*
 * Tests for the animation module: the Sin and Linear ease curves, and the static AnimationManager
 * queue. Pushing calls an animation's init at once. Each update call then runs update and finished
 * on every queued animation in push order, and drops those whose finished returns true.
 * AnimationVariable writes into a referenced value, starting from what that value holds at push
 * time and snapping to the end value once its duration has passed. The manager's queue is shared
 * state, so the fixture empties it after each test.
 */
#include "Kit/Animations/AnimationManager.h"
#include "Kit/Animations/AnimationVariable.h"
#include "Kit/Animations/EaseFunctions.h"
#include "Kit/Animations/LinearInterpolator.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <string>
#include <vector>

using namespace Kit::Animations;

namespace {

using FloatAnimation = AnimationVariable<float, LinearInterpolator<float>>;

class AnimationManagerTest : public ::testing::Test
{
protected:
    // Without this clear, animations left running by one test would be updated in the next.
    void TearDown() override { AnimationManager::clear(); }
};

// Records the calls it gets.
class Probe : public Animation
{
public:
    Probe(std::string name, std::vector<std::string>& calls, int frames)
        : mName(std::move(name)), mCalls(calls), mFrames(frames)
    {
    }
    void init() override { mCalls.push_back(mName + ".init"); }
    void update(unsigned int ms) override { mCalls.push_back(mName + ".update" + std::to_string(ms)); }
    // Logs the call, then counts mFrames down; with frames = 2 the first call leaves 1 and returns
    // false, the second leaves 0 and returns true.
    bool finished() override
    {
        mCalls.push_back(mName + ".finished");
        return --mFrames <= 0;
    }

private:
    std::string mName;
    // A reference to the test's vector, so the vector must outlive every frame in which the
    // manager still holds this probe.
    std::vector<std::string>& mCalls;
    int mFrames;
};

} // namespace

TEST(EaseFunctions, SinAndLinear)
{
    const EaseFunctions::Sin sin1;
    EXPECT_FLOAT_EQ(sin1.value(0.0f), 0.0f);
    EXPECT_NEAR(sin1.value(0.5f), 0.7071f, 1e-4);
    EXPECT_NEAR(sin1.value(1.0f), 1.0f, 1e-6);
    // The expected numbers fit sin(t · factor · π/2) with a default factor of 1: 0.5 · 2 · π/2 =
    // π/2 gives 1.
    EXPECT_NEAR(EaseFunctions::Sin(2.0f).value(0.5f), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(EaseFunctions::Linear().value(0.3f), 0.3f);
}

TEST_F(AnimationManagerTest, InitOnPushThenUpdateAndFinishedInPushOrder)
{
    std::vector<std::string> calls;
    AnimationManager::push(std::make_shared<Probe>("a", calls, 2));
    AnimationManager::push(std::make_shared<Probe>("b", calls, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.init", "b.init"}));
    calls.clear();
    AnimationManager::update(16);
    // "a" has 2 frames and "b" has 1, so only "b" is dropped after this frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update16", "a.finished", "b.update16", "b.finished"}));
    EXPECT_EQ(AnimationManager::size(), 1u);
    calls.clear();
    AnimationManager::update(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update5", "a.finished"}));
    EXPECT_EQ(AnimationManager::size(), 0u);
    // A null animation is not queued.
    AnimationManager::push(nullptr);
    EXPECT_EQ(AnimationManager::size(), 0u);
}

TEST_F(AnimationManagerTest, VariableEasesToItsEndAndSnapsThere)
{
    float value = 10.0f;
    auto animation = std::make_shared<FloatAnimation>(value, 0.0f, 500, std::make_shared<EaseFunctions::Sin>(1.0f));
    value = 20.0f; // the start is taken when the animation is pushed
    AnimationManager::push(animation);
    struct Step {
        unsigned int ms;
        float expected;
        std::size_t running;
    };
    // At 250 of 500 ms, t = 0.5 and sin(π/4) ≈ 0.7071, so the value is 20 − 20 · 0.7071 ≈ 5.858;
    // after 200 more ms, t = 0.9.
    const Step steps[] = {
        {250, 20.0f - 20.0f * 0.70710677f, 1},
        {200, 20.0f - 20.0f * std::sin(0.9f * 1.5707964f), 1},
        {1000, 0.0f, 0}, // overshooting time ends exactly at the end value
    };
    for (const Step& s : steps) {
        AnimationManager::update(s.ms);
        EXPECT_NEAR(value, s.expected, 1e-4);
        EXPECT_EQ(AnimationManager::size(), s.running);
    }
    // The elapsed time is clamped to the duration rather than reaching 1450.
    EXPECT_EQ(animation->getElapsed(), 500u);
}

TEST_F(AnimationManagerTest, LaterAnimationOnTheSameValueWinsAndEndsLast)
{
    glm::vec4 colour(1.0f);
    AnimationManager::push(std::make_shared<AnimationVariable<glm::vec4, LinearInterpolator<glm::vec4>>>(
        colour, glm::vec4(0.0f), 100));
    AnimationManager::update(50);
    EXPECT_NEAR(colour.x, 0.5f, 1e-6);
    // A change back, requested halfway, starts from what the value shows.
    AnimationManager::push(std::make_shared<AnimationVariable<glm::vec4, LinearInterpolator<glm::vec4>>>(
        colour, glm::vec4(1.0f), 100));
    // The manager updates in push order, so the second animation's write is the one left in the
    // value.
    AnimationManager::update(50);
    // The first ends at 0, then the second writes 0.5 + 0.5 · 0.5.
    EXPECT_NEAR(colour.x, 0.75f, 1e-6);
    EXPECT_EQ(AnimationManager::size(), 1u);
    AnimationManager::update(50);
    EXPECT_NEAR(colour.x, 1.0f, 1e-6);
    EXPECT_EQ(AnimationManager::size(), 0u);
}

TEST_F(AnimationManagerTest, ZeroDurationEndsAtOnce)
{
    float value = 3.0f;
    // With zero duration, the first update writes the end value and finishes.
    AnimationManager::push(std::make_shared<FloatAnimation>(value, 7.0f, 0));
    AnimationManager::update(1);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_EQ(AnimationManager::size(), 0u);
}

TEST_F(AnimationManagerTest, AnimationPushedDuringUpdateRunsFromTheNextFrame)
{
    std::vector<std::string> calls;
    class Spawner : public Animation
    {
    public:
        explicit Spawner(std::vector<std::string>& calls) : mCalls(calls) {}
        void init() override {}
        // Pushes a child on every update, but this animation finishes after its first update, so
        // only one child is made.
        void update(unsigned int) override { AnimationManager::push(std::make_shared<Probe>("child", mCalls, 1)); }
        bool finished() override { return true; }

    private:
        std::vector<std::string>& mCalls;
    };
    AnimationManager::push(std::make_shared<Spawner>(calls));
    AnimationManager::update(10);
    // The child's init runs at push, but the child is not updated in the frame that pushed it.
    EXPECT_EQ(calls, (std::vector<std::string>{"child.init"}));
    AnimationManager::update(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.init", "child.update10", "child.finished"}));
}
