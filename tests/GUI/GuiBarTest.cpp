/*
 * Checks GuiBar bound to a float attribute by name. Building a bar sets the value to full, and a
 * value change rebuilds the target transform. A destroyed bar disconnects its slot, values set on
 * another thread arrive through MainThreadQueue, and a name of another type leaves the bar
 * unbound.
 */
#include "GuiTestSupport.h"

#include "GUI/GuiBar.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <thread>

using namespace GUI;

namespace {

class GuiBarTest : public GuiTest::GuiFixture
{
};

} // namespace

TEST_F(GuiBarTest, NewBarIsFullAndHalfTheScreenLarge)
{
    auto attribute = AttributeManager::get<float>("GuiBarTest.New");
    attribute->value = 0.25f;
    GuiBar bar("GuiBarTest.New");
    EXPECT_EQ(bar.mName, "Object");
    // Binding sets the attribute back to 1.0 even though it held 0.25.
    EXPECT_FLOAT_EQ(attribute->value, 1.0f);
    EXPECT_EQ(bar.mSizeMode, 0);
    EXPECT_FLOAT_EQ(bar.mClientRect.width, 0.5f);
    EXPECT_FLOAT_EQ(bar.mClientRect.height, 0.5f);
    EXPECT_FLOAT_EQ(bar.mClientRect.x, 0.0f);
    bar.updateSize();
    EXPECT_FLOAT_EQ(bar.mClientRect.width, 0.5f);
}

TEST_F(GuiBarTest, ValueMovesTheTargetOntoTheFilledPart)
{
    GuiBar bar("GuiBarTest.Value");
    // With value 0.5 the filled part is 0.4 × 0.5 = 0.2 wide from x 0.1, giving a half-width of
    // 0.1 centred at 0.2. Vertically it is half of 0.1, centred at 0.2 + 0.05 = 0.25.
    bar.mClientRect = {0.1f, 0.2f, 0.4f, 0.1f};
    bar.mAttribute->set(0.5f);
    const glm::mat4& m = bar.mTargetTransform;
    EXPECT_FLOAT_EQ(m[0][0], 0.1f);
    EXPECT_FLOAT_EQ(m[1][1], 0.05f);
    EXPECT_FLOAT_EQ(m[3][0], 0.2f);
    EXPECT_FLOAT_EQ(m[3][1], 0.25f);
    EXPECT_FLOAT_EQ(m[3][2], 2.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

TEST_F(GuiBarTest, DestroyedBarIsNoLongerCalled)
{
    auto attribute = AttributeManager::get<float>("GuiBarTest.Shared");
    const std::size_t before = attribute->changed.size();
    auto first = std::make_unique<GuiBar>("GuiBarTest.Shared");
    GuiBar second("GuiBarTest.Shared");
    first.reset();
    // Each bar connects one slot and the destroyed bar removed its own, so exactly one slot more
    // than before remains.
    EXPECT_EQ(attribute->changed.size(), before + 1);
    attribute->set(0.75f); // the sanitizer build catches a call into the freed bar
    EXPECT_FLOAT_EQ(second.value(), 0.75f);
}

TEST_F(GuiBarTest, ValueSetOnAWorkerThreadArrivesOnTheMainThread)
{
    // Drains whatever earlier tests queued, so the counts below are exact.
    MainThreadQueue::runPending();
    GuiBar bar("GuiBarTest.Worker");
    std::thread worker([] { AttributeManager::get<float>("GuiBarTest.Worker")->set(0.25f); });
    worker.join();
    // The worker's set is queued, not applied, so the bar still shows 1.0 until the queue runs.
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);

    // A bar gone before the main thread runs the queue is left alone.
    auto gone = std::make_unique<GuiBar>("GuiBarTest.Gone");
    std::thread late([] { AttributeManager::get<float>("GuiBarTest.Gone")->set(0.5f); });
    late.join();
    gone.reset();
    // The queued task still runs, and it must not touch the destroyed bar.
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
}

TEST_F(GuiBarTest, NameOfAnotherTypeLeavesAnUnboundFullBar)
{
    AttributeManager::get<std::string>("GuiBarTest.Text");
    GuiBar bar("GuiBarTest.Text");
    // A string attribute under that name does not bind, and the bar stays full.
    EXPECT_EQ(bar.mAttribute, nullptr);
    bar.updateLayout();
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}
