/*
 * Checks GuiButton presses. onSelect calls the added callbacks in order with the button's state,
 * and a toggle button flips that state first. Callbacks added during a press run in the same
 * press, and a GuiMenuScreen presses the focused button on select.
 */
#include "FakeFont.h"
#include "GuiTestSupport.h"

#include "Font/String.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "Settings/MemberFunctionBinding.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GUI;
using GuiTest::colorNear;

namespace {

class GuiButtonTest : public GuiTest::GuiFixture
{
protected:
    std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
};

// Stands for the menu's handlers: member functions taking const bool&.
struct Menu
{
    // Records each handler call as its name plus the state passed, so both order and state can be
    // compared in one vector.
    std::vector<std::string> calls;
    GuiButton* button = nullptr;
    void onPlay(const bool& state) { calls.push_back(std::string("play ") + (state ? "true" : "false")); }
    void onQuit(const bool& state) { calls.push_back(std::string("quit ") + (state ? "true" : "false")); }
    // Appends onQuit to the button from inside a press.
    void addQuitWhilePressed(const bool&)
    {
        calls.push_back("adding");
        button->addCallback(Signals::bind(this, &Menu::onQuit));
    }
};

} // namespace

TEST_F(GuiButtonTest, PressCallsTheCallbacksInOrderWithTheState)
{
    Menu menu;
    GuiButton button("Play", font);
    EXPECT_TRUE(button.mSelectable);
    EXPECT_EQ(button.mName, "String: ");
    // Given no attribute, the button makes one of its own whose name begins with "Attribute ".
    EXPECT_EQ(button.mAttribute->name.rfind("Attribute ", 0), 0u); // an attribute of its own
    EXPECT_EQ(button.mString->mText, "Play");
    button.onSelect(); // no callbacks: nothing happens
    auto play = Signals::bind(&menu, &Menu::onPlay);
    button.addCallback(play);
    button.addCallback(Signals::bind(&menu, &Menu::onQuit));
    // The same binding is added twice, plus a null one: the duplicate runs twice and the null one
    // is skipped.
    button.addCallback(play);
    button.addCallback(nullptr);
    button.onSelect(); // works without the focus too
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"play true", "quit true", "play true"}));
}

TEST_F(GuiButtonTest, ToggleButtonFlipsBeforeEachPress)
{
    Menu menu;
    GuiButton button("Sound", font);
    button.mToggle = true;
    // The state starts true, so this press flips it to false. The next two presses flip it to true
    // and then false before calling, which gives the calls below.
    button.onSelect(); // flips even without callbacks
    EXPECT_FALSE(button.mState);
    button.addCallback(Signals::bind(&menu, &Menu::onPlay));
    button.onSelect();
    button.onSelect();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"play true", "play false"}));
}

TEST_F(GuiButtonTest, CallbackAddedDuringAPressRunsInTheSamePress)
{
    Menu menu;
    GuiButton button("Grow", font);
    menu.button = &button;
    button.addCallback(Signals::bind(&menu, &Menu::addQuitWhilePressed));
    // The callback appended during the loop is reached in this same press.
    button.onSelect();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"adding", "quit true"}));
}

TEST_F(GuiButtonTest, EnterOnTheFocusedButtonOfAScreenPressesIt)
{
    Menu menu;
    auto panel = std::make_shared<GuiPanel>("Panel");
    auto play = std::make_shared<GuiButton>("Play", font);
    auto quit = std::make_shared<GuiButton>("Quit", font);
    play->addCallback(Signals::bind(&menu, &Menu::onPlay));
    quit->addCallback(Signals::bind(&menu, &Menu::onQuit));
    panel->addChild(play);
    panel->addChild(quit);
    GuiMenuScreen screen;
    screen.attachGuiElement(panel);
    // Selecting a button turns its foreground red at once, unlike the combo box, which fades.
    play->select(nullptr);
    EXPECT_TRUE(colorNear(play->mColorPalette.foreground, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f))); // red at once
    // down moves the focus from play to quit, so select presses quit alone and play loses its
    // highlight.
    screen.down();
    screen.select();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"quit true"}));
    EXPECT_FALSE(play->mHighlighted);
}
