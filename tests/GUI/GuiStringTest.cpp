/*
 * Tests for labels that show a string attribute looked up by name through AttributeManager, drawn
 * with a fake font whose width follows the character count. Every label on one name follows that
 * attribute, and a label created later writes its own text into it. Changes made on other threads
 * reach the labels only once MainThreadQueue::runPending runs on the test's thread. The remaining
 * tests cover the focus colour fades, the shared default font and its release through
 * ReleaseRegistry.
 */
#include "FakeFont.h"
#include "GuiTestSupport.h"

#include "Font/String.h"
#include "GUI/GuiDefaultFont.h"

#include "Kit/Resource/ReleaseRegistry.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

using namespace GUI;
using GuiTest::colorNear;

namespace {

class GuiStringTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Runs changes left queued by an earlier test now, so none of them reach this test's
        // labels.
        MainThreadQueue::runPending();
    }

    std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
};

// Reads the text the label draws rather than the attribute's value, so each check sees what is
// shown on screen.
std::string text(const GuiString& label)
{
    return label.mString->mText;
}

} // namespace

TEST_F(GuiStringTest, TheNewestLabelSetsTheTextOfEveryLabelOnItsAttribute)
{
    GuiString first("Score: 0", "GuiStringTest.Score", font);
    auto attribute = AttributeManager::get<std::string>("GuiStringTest.Score");
    EXPECT_EQ(first.mName, "String: GuiStringTest.Score");
    EXPECT_EQ(attribute->value, "Score: 0");
    EXPECT_EQ(text(first), "Score: 0");

    GuiString second("Score: -", "GuiStringTest.Score", font);
    // The second label's constructor wrote "Score: -" into the shared attribute, and the first
    // label followed it.
    EXPECT_EQ(text(first), "Score: -");
    EXPECT_EQ(text(second), "Score: -");

    attribute->set("Score: 12345");
    EXPECT_EQ(text(first), "Score: 12345");
    // "Score: 12345" has 12 characters, so the width is FakeFont::width(12) at the default scale.
    EXPECT_FLOAT_EQ(first.mClientRect.width, FakeFont::width(12));
    EXPECT_FLOAT_EQ(first.mClientRect.height, FakeFont::kHeight);
}

TEST_F(GuiStringTest, SizeFollowsTheTextTimesTheScaleInSizeMode1Only)
{
    GuiString label("abc", "GuiStringTest.Size", font);
    label.setScale(0.1f);
    // The client rect is scaled, but getStringSize reports the unscaled font size, as the next two
    // checks show.
    EXPECT_FLOAT_EQ(label.mClientRect.width, 0.1f * FakeFont::width(3));
    EXPECT_FLOAT_EQ(label.mClientRect.height, 0.1f * FakeFont::kHeight);
    EXPECT_EQ(label.getStringSize(), glm::vec2(FakeFont::width(3), FakeFont::kHeight));
    EXPECT_EQ(label.getStringSize("abcdef"), glm::vec2(FakeFont::width(6), FakeFont::kHeight));

    // An empty text keeps the font's height.
    label.mAttribute->set("");
    EXPECT_FLOAT_EQ(label.mClientRect.width, 0.0f);
    EXPECT_FLOAT_EQ(label.mClientRect.height, 0.1f * FakeFont::kHeight);

    // In size mode 0 the rect stays as setSize left it, however long the text grows.
    label.setSizeMode(0);
    label.setSize({0, 0, 0.4f, 0.05f});
    label.mAttribute->set("a much longer text");
    EXPECT_EQ(text(label), "a much longer text");
    EXPECT_FLOAT_EQ(label.mClientRect.width, 0.4f);
    EXPECT_FLOAT_EQ(label.mClientRect.height, 0.05f);
}

TEST_F(GuiStringTest, UnnamedLabelsHaveAttributesOfTheirOwn)
{
    GuiString first("one", "", font);
    GuiString second("two", "", font);
    EXPECT_EQ(first.mName, "String: ");
    EXPECT_NE(first.mAttribute, second.mAttribute);
    second.mAttribute->set("changed");
    EXPECT_EQ(text(first), "one");
}

TEST_F(GuiStringTest, AttributeOfAnotherTypeGivesTheLabelATextOfItsOwn)
{
    // An int attribute already holds this name, so the label cannot share it; it still gets an
    // attribute and keeps its own text.
    AttributeManager::get<int>("GuiStringTest.Number");
    GuiString label("shown", "GuiStringTest.Number", font);
    ASSERT_NE(label.mAttribute, nullptr);
    EXPECT_EQ(text(label), "shown");
}

TEST_F(GuiStringTest, ADestroyedLabelIsNoLongerCalled)
{
    auto attribute = AttributeManager::get<std::string>("GuiStringTest.Shared");
    // Counts the subscribers before the two labels join, so the check below shows only the
    // destroyed label has left.
    const std::size_t before = attribute->changed.size();
    auto gone = std::make_unique<GuiString>("a", "GuiStringTest.Shared", font);
    GuiString stays("b", "GuiStringTest.Shared", font);
    gone.reset();
    EXPECT_EQ(attribute->changed.size(), before + 1);
    attribute->set("after"); // the sanitizer build catches a call into the freed label
    EXPECT_EQ(text(stays), "after");
}

TEST_F(GuiStringTest, GainingTheFocusTurnsTheLabelRedAtOnce)
{
    GuiString label("x", "", font);
    label.setHighlightedForegroundColor(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // After the onEnter call, 500 ms fade the foreground from red to the highlighted blue; after
    // onLeave, it fades back to white.
    frames(1, 500);
    label.onEnter();
    EXPECT_TRUE(colorNear(label.mColorPalette.foreground, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)));
    frames(1, 500);
    EXPECT_TRUE(colorNear(label.mColorPalette.foreground, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)));
    label.onLeave();
    frames(1, 500);
    EXPECT_TRUE(colorNear(label.mColorPalette.foreground, glm::vec4(1.0f)));
}

TEST_F(GuiStringTest, WorkerThreadChangesReachTheLabelOnlyOnTheMainThread)
{
    auto outer = std::make_shared<GuiPanel>("Panel");
    auto line = std::make_shared<GuiString>("loading score...", "GuiStringTest.Line", font);
    outer->addChild(line);
    const float widthBefore = line->mClientRect.width;

    // Direct writes from a worker, as an online highscore request makes them, and
    // writes handed over with postSet.
    std::thread worker([] {
        AttributeManager::get<std::string>("GuiStringTest.Line")->set("1. Ann 900");
        MainThreadQueue::postSet<std::string>("GuiStringTest.Line", "1. Bob 1200");
    });
    worker.join();
    // Neither the direct write nor postSet has reached the label yet, so its text and width are
    // unchanged.
    EXPECT_EQ(text(*line), "loading score...");
    EXPECT_FLOAT_EQ(line->mClientRect.width, widthBefore);

    MainThreadQueue::runPending();
    EXPECT_EQ(text(*line), "1. Bob 1200");
    // The postSet value came last and won; "1. Bob 1200" has 11 characters.
    EXPECT_FLOAT_EQ(line->mClientRect.width, FakeFont::width(11));

    // A label destroyed before the main thread gets to the change is left alone.
    std::thread late([] { AttributeManager::get<std::string>("GuiStringTest.Line")->set("late"); });
    late.join();
    outer.reset();
    line.reset();
    // The late write left one queued task, and it still runs even though no label is left to
    // update.
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
}

TEST_F(GuiStringTest, LabelsWithoutAFontShareTheDefaultFont)
{
    GuiDefaultFont::set(font);
    GuiString first("a", "", nullptr);
    GuiString second("b", "", nullptr);
    // Clearing the default afterwards shows that each label kept the font it took at construction.
    GuiDefaultFont::set(nullptr);
    EXPECT_EQ(first.mString->mFont, font);
    EXPECT_EQ(second.mString->mFont, font);
    EXPECT_FLOAT_EQ(first.mClientRect.width, FakeFont::width(1));
}

TEST_F(GuiStringTest, AReplacedDefaultFontIsReleasedWithTheOtherCaches)
{
    // Watches the font without holding it, so after the test's own reference is dropped, only the
    // default-font setting keeps it alive until releaseAll.
    std::weak_ptr<Font> held = font;
    GuiDefaultFont::set(font);
    font.reset();
    ASSERT_FALSE(held.expired());
    Kit::Resource::ReleaseRegistry::releaseAll();
    EXPECT_TRUE(held.expired()) << "nothing keeps the font past the window system's end";
}
