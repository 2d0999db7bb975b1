#include "CapturedStdout.h"
#include "FakeFont.h"
#include "GuiTestSupport.h"

#include "GUI/GuiButton.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiScreenReport.h"
#include "GUI/GuiScreenText.h"
#include "GUI/GuiString.h"
#include "Kit/Utils/Log.h"

#include <gtest/gtest.h>

#include <functional>

using namespace GUI;
using TestSupport::CapturedStdout;

namespace {

class GuiScreenTextTest : public GuiTest::GuiFixture
{
protected:
    std::shared_ptr<GuiString> label(const std::string& text)
    {
        return std::make_shared<GuiString>(text, "", font);
    }

    std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
};

} // namespace

// What the end-to-end tests and a player's -debug log read: the visible texts in
// drawing order, the focus marked, nothing hidden.
TEST_F(GuiScreenTextTest, ListsTheVisibleTextsInOrderWithTheFocusMarked)
{
    GuiMenuScreen screen;
    EXPECT_EQ(GuiScreenText::describe(screen), "");

    auto root = std::make_shared<GuiPanel>("Root");
    root->addChild(label("T O R U N A"));
    auto resume = std::make_shared<GuiButton>("Resume Game", font);
    resume->mVisible = false;
    root->addChild(resume);
    auto start = std::make_shared<GuiButton>("Start New Game", font);
    root->addChild(start);
    auto inner = std::make_shared<GuiPanel>("Inner");
    inner->addChild(label("AAA   300"));
    inner->addChild(label(""));            // an empty line says nothing
    inner->addChild(label("two\nlines")); // stays on one log line
    root->addChild(inner);
    auto hidden = std::make_shared<GuiPanel>("Hidden");
    hidden->addChild(label("not shown"));
    hidden->mVisible = false;
    root->addChild(hidden);
    root->addChild(std::make_shared<GuiButton>("Quit", font));
    screen.attachGuiElement(root);
    screen.attachGuiElement(nullptr);
    screen.attachGuiElement(label("second element"));
    start->select(nullptr);

    EXPECT_EQ(GuiScreenText::describe(screen),
              "T O R U N A | > Start New Game | AAA   300 | two\\nlines | Quit | second element");

    resume->mVisible = true;
    resume->select(start.get());
    EXPECT_EQ(GuiScreenText::describe(screen),
              "T O R U N A | > Resume Game | Start New Game | AAA   300 | two\\nlines | Quit | second element");

    // A focused widget without a text (a combo box whose value is none of its
    // options) still shows where the focus is.
    auto blank = std::make_shared<GuiButton>("", font);
    inner->addChild(blank);
    blank->select(resume.get());
    EXPECT_EQ(GuiScreenText::describe(screen),
              "T O R U N A | Resume Game | Start New Game | AAA   300 | two\\nlines | >  | Quit | second element");
}

// A HUD changes every frame: the log gets a line when the screen changes or the
// focus moves, and at most one a second while other texts of the same screen
// change; the last state is written once its second is over.
TEST_F(GuiScreenTextTest, ReportWritesOtherScreensAndFocusMovesAtOnceOtherChangesAtMostOnceASecond)
{
    Kit::Utils::muteChannels(false);
    GuiMenuScreen hud, menu;
    auto score = label("0");
    hud.attachGuiElement(score);
    auto column = std::make_shared<GuiPanel>("Column");
    auto play = std::make_shared<GuiButton>("Play", font);
    auto quit = std::make_shared<GuiButton>("Quit", font);
    column->addChild(play);
    column->addChild(quit);
    menu.attachGuiElement(column);
    play->select(nullptr);

    using Clock = GuiScreenReport::Clock;
    const Clock::time_point t0{};
    GuiScreenReport report;
    CapturedStdout out;

    const std::function<void()> keep;
    auto setScore = [&](const char* text) { return [&score, text] { score->attributeChanged(text); }; };
    struct Step
    {
        const GuiMenuScreen* screen;
        std::function<void()> change; // before the frame
        int ms;
        bool written;
    };
    const Step steps[] = {
        {&hud, keep, 0, true},                      // the first frame
        {&hud, keep, 16, false},                    // nothing changed
        {&hud, setScore("100"), 500, false},        // changed, but within the second
        {&hud, setScore("200"), 999, false},        //
        {&hud, keep, 1000, true},                   // the second is over: "200" is written
        {&hud, keep, 2500, false},                  // unchanged stays quiet however long
        {&menu, keep, 2516, true},                  // another screen: at once
        {&menu, [&] { menu.down(); }, 2532, true},  // the focus moves: at once
        {&menu, [&] { menu.up(); }, 2548, true},    //
        {&hud, keep, 2564, true},                   // back to the HUD: at once
        {&hud, setScore("300"), 2580, false},
        {&hud, keep, 3564, true},
    };
    for (const Step& step : steps) {
        if (step.change)
            step.change();
        EXPECT_EQ(report.frame(*step.screen, t0 + std::chrono::milliseconds(step.ms)), step.written)
            << "at " << step.ms << " ms";
    }
    EXPECT_EQ(out.text(), "Debug:   GUI screen: 0\n"
                          "Debug:   GUI screen: 200\n"
                          "Debug:   GUI screen: > Play | Quit\n"
                          "Debug:   GUI screen: Play | > Quit\n"
                          "Debug:   GUI screen: > Play | Quit\n"
                          "Debug:   GUI screen: 200\n"
                          "Debug:   GUI screen: 300\n");
}
