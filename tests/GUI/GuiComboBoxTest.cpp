/*
 * Checks GuiComboBox over a ComboBoxOptionDataController for a setting registered with an Enum of
 * labelled options. Left and right step through the options and write the setting, while the other
 * arrow pair moves the focus. A value matching no option shows nothing until an arrow picks an
 * end, and settings without options offer none. Shared and float values match by exact equality,
 * and the focus fades to red. The fixture builds boxes over a key, and shown reads the label the
 * box displays.
 */
#include "FakeFont.h"
#include "GuiTestSupport.h"

#include "Font/String.h"
#include "GUI/ComboBoxOptionDataController.h"
#include "GUI/GuiComboBox.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "Settings/AttributeManager.h"
#include "Settings/Enum.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace GUI;

namespace {

class GuiComboBoxTest : public GuiTest::GuiFixture
{
protected:
    template <typename T>
    std::shared_ptr<GuiComboBox> box(const std::string& key, GuiComboBox::Direction direction = GuiComboBox::eHorizontal)
    {
        // The box owns its controller, and its label attribute ends up named key + "BoxAttrib".
        return std::make_shared<GuiComboBox>(std::make_unique<ComboBoxOptionDataController<T>>(key), direction,
                                             key + "Box", font);
    }

    // Registers a setting with options, as the settings table does.
    template <typename T>
    static void registerSetting(const std::string& key, const T& value,
                                const std::vector<std::pair<std::string, T>>& options)
    {
        auto list = std::make_shared<Enum<T>>();
        // Options keep the order given, which is the order left and right step through.
        for (const auto& [label, optionValue] : options)
            list->add(label, optionValue);
        Settings<T>::the()->registerSetting(key, value, list);
        // Setting the value after registering makes it current, so a repeated registration of the
        // same key still starts from value.
        Settings<T>::the()->set(key, value);
    }

    // Counts the notifications of a value attribute.
    template <typename T>
    struct Counter
    {
        int count = 0;
        // Bound to an attribute's changed signal, this counts every write, including writes of an
        // equal value.
        void changed(const T&) { ++count; }
    };

    static std::string shown(const GuiComboBox& box) { return box.mString->mText; }

    std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
};

} // namespace

TEST_F(GuiComboBoxTest, ArrowsStepThroughTheOptionsAndWriteTheSetting)
{
    registerSetting<int>("GuiComboTest_Quality", 1, {{"Low", 0}, {"Medium", 1}, {"High", 2}});
    Counter<int> counter;
    AttributeManager::get<int>("GuiComboTest_Quality")->changed.connect(Signals::bind(&counter, &Counter<int>::changed));
    auto combo = box<int>("GuiComboTest_Quality");
    // Building the box writes the present value back once.
    EXPECT_EQ(counter.count, 1); // the present value is written back once
    EXPECT_EQ(combo->mName, "String: GuiComboTest_QualityBoxAttrib");
    EXPECT_EQ(shown(*combo), "Medium");
    EXPECT_EQ(AttributeManager::get<std::string>("GuiComboTest_QualityBoxAttrib")->value, "Medium");
    // "Medium" has 6 characters, and the box is as wide as the fake font makes 6 characters.
    EXPECT_FLOAT_EQ(combo->mClientRect.width, FakeFont::width(6));

    std::vector<std::string> heard;
    struct Listener
    {
        std::vector<std::string>& heard;
        void onText(const std::string& text) { heard.push_back(text); }
    } listener{heard};
    combo->mListeners.connect(Signals::bind(&listener, &Listener::onText));

    struct Step
    {
        // The arrow to press, stored as a pointer to a GuiComboBox member.
        void (GuiComboBox::*key)();
        int value;
        const char* label;
    };
    const Step steps[] = {{&GuiComboBox::onRight, 2, "High"},
                          {&GuiComboBox::onRight, 2, "High"}, // the end: same value written again
                          {&GuiComboBox::onLeft, 1, "Medium"},
                          {&GuiComboBox::onLeft, 0, "Low"},
                          {&GuiComboBox::onLeft, 0, "Low"}};
    for (const Step& step : steps) {
        ((*combo).*step.key)();
        EXPECT_EQ(Settings<int>::the()->get("GuiComboTest_Quality"), step.value);
        EXPECT_EQ(shown(*combo), step.label);
    }
    // Right at the last option and left at the first write the unchanged value again. The one
    // write at construction plus five steps makes six, and the listener hears all five labels.
    EXPECT_EQ(counter.count, 6);
    EXPECT_EQ(heard, (std::vector<std::string>{"High", "High", "Medium", "Low", "Low"}));
    // After the final left, the first option, Low, is selected.
    EXPECT_EQ(combo->mSelectedIndex, 0u);
}

TEST_F(GuiComboBoxTest, TheOtherArrowPairMovesTheFocus)
{
    registerSetting<bool>("GuiComboTest_Reflections", true, {{"Off", false}, {"On", true}});
    for (auto direction : {GuiComboBox::eHorizontal, GuiComboBox::eVertical}) {
        SCOPED_TRACE(direction);
        auto panel = std::make_shared<GuiPanel>("Panel");
        panel->setLayout(std::make_shared<GuiFlowLayout>(direction == GuiComboBox::eHorizontal ? 1 : 0, 0.0f));
        auto combo = box<bool>("GuiComboTest_Reflections", direction);
        auto other = GuiTest::item("Other", 0.1f, 0.1f);
        panel->addChild(combo);
        panel->addChild(other);
        GuiMenuScreen screen;
        screen.attachGuiElement(panel);
        combo->select(nullptr);
        // For a horizontal box left and right change the value, so down and up move the focus; a
        // vertical box swaps the two pairs.
        if (direction == GuiComboBox::eHorizontal)
            screen.down();
        else
            screen.right();
        EXPECT_EQ(screen.getSelectedItem(), other.get());
        // Moving the focus away left the setting true.
        EXPECT_TRUE(Settings<bool>::the()->get("GuiComboTest_Reflections"));
        if (direction == GuiComboBox::eHorizontal)
            screen.up();
        else
            screen.left();
        EXPECT_EQ(screen.getSelectedItem(), combo.get());
        // The value arrows step from On to Off and then back again.
        direction == GuiComboBox::eHorizontal ? screen.left() : screen.up();
        EXPECT_FALSE(Settings<bool>::the()->get("GuiComboTest_Reflections"));
        EXPECT_EQ(shown(*combo), "Off");
        direction == GuiComboBox::eHorizontal ? screen.right() : screen.down();
        EXPECT_EQ(shown(*combo), "On");
        screen.select(); // Enter does nothing on a combo box
        EXPECT_EQ(shown(*combo), "On");
    }
}

TEST_F(GuiComboBoxTest, AValueThatIsNoOptionIsNotStuck)
{
    // current is a default Resolution and a valid option labelled Current, while missing is none
    // of the three options.
    const Resolution r640{640, 480, 8, 8, 8}, r800{800, 600, 8, 8, 8}, current{};
    const Resolution missing{1024, 768, 8, 8, 8};
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        // The setting is registered again each round so that both directions start from the
        // missing value.
        registerSetting<Resolution>("GuiComboTest_Resolution", missing,
                                    {{"640x480", r640}, {"800x600", r800}, {"Current", current}});
        auto combo = box<Resolution>("GuiComboTest_Resolution");
        EXPECT_EQ(shown(*combo), "");
        EXPECT_EQ(combo->mSelectedIndex, GuiComboBox::kNoSelection);
        EXPECT_EQ(Settings<Resolution>::the()->get("GuiComboTest_Resolution"), missing); // left alone at first
        right ? combo->onRight() : combo->onLeft();
        // With no selection, right takes the first option and left takes the last.
        EXPECT_EQ(shown(*combo), right ? "640x480" : "Current");
        EXPECT_EQ(Settings<Resolution>::the()->get("GuiComboTest_Resolution"), right ? r640 : current);
    }
}

TEST_F(GuiComboBoxTest, SettingsWithoutOptionsOfferNone)
{
    // Registered without an options list.
    Settings<int>::the()->registerSetting("GuiComboTest_NoOptions", 3);
    AttributeManager::get<std::string>("GuiComboTest_Text");
    // A key without options, a key never registered, and a string-typed key read as int all give
    // an empty controller.
    for (const char* key : {"GuiComboTest_NoOptions", "GuiComboTest_Unknown", "GuiComboTest_Text"}) {
        SCOPED_TRACE(key);
        auto combo = box<int>(key);
        for (auto key : {&GuiComboBox::onLeft, &GuiComboBox::onRight, &GuiComboBox::onLeft}) {
            ((*combo).*key)();
            EXPECT_EQ(shown(*combo), "");
            EXPECT_EQ(combo->mSelectedIndex, GuiComboBox::kNoSelection);
        }
        EXPECT_TRUE(combo->mController->getStrings().empty());
    }
    EXPECT_EQ(Settings<int>::the()->get("GuiComboTest_NoOptions"), 3);
    // A box with a null controller shows nothing when an arrow is pressed.
    GuiComboBox bare(nullptr, GuiComboBox::eHorizontal, "Bare", font);
    bare.onRight();
    EXPECT_EQ(shown(bare), "");
}

TEST_F(GuiComboBoxTest, OptionsThatShareAValueShowTheFirst)
{
    registerSetting<int>("GuiComboTest_Shared", 0, {{"Zero", 0}, {"Nothing", 0}, {"One", 1}});
    auto combo = box<int>("GuiComboTest_Shared");
    combo->mController->setSelectedIndex(1);
    combo->onRight(); // from "Zero" (read back) to "Nothing", which reads back as "Zero"
    EXPECT_EQ(shown(*combo), "Zero");
    EXPECT_EQ(combo->mSelectedIndex, 0u);
    // An index past the three options gives an empty string.
    EXPECT_EQ(combo->mController->getString(7), "");
    EXPECT_EQ(combo->mController->getStrings(), (std::vector<std::string>{"Zero", "Nothing", "One"}));
}

TEST_F(GuiComboBoxTest, FloatsMatchOnlyExactly)
{
    const float half = 0.5f;
    // The value one step above 0.5 equals neither option, so nothing is shown.
    registerSetting<float>("GuiComboTest_Volume", std::nextafter(half, 1.0f), {{"50%", half}, {"100%", 1.0f}});
    auto combo = box<float>("GuiComboTest_Volume");
    EXPECT_EQ(shown(*combo), "");
    Settings<float>::the()->set("GuiComboTest_Volume", half);
    EXPECT_EQ(combo->mController->getSelectedIndex(), 0u);
    // NaN equals nothing, not even itself, so no option is selected.
    AttributeManager::get<float>("GuiComboTest_Volume")->set(NAN);
    EXPECT_EQ(combo->mController->getSelectedIndex(), GuiComboBox::kNoSelection);
}

TEST_F(GuiComboBoxTest, FocusFadesWithoutTurningRedAtOnce)
{
    registerSetting<bool>("GuiComboTest_Fullscreen", false, {{"Off", false}, {"On", true}});
    auto combo = box<bool>("GuiComboTest_Fullscreen");
    // Unlike the button, selecting a combo box highlights it but keeps the foreground white; red
    // appears only after frames(1, 500).
    combo->select(nullptr);
    EXPECT_TRUE(combo->mHighlighted);
    EXPECT_TRUE(GuiTest::colorNear(combo->mColorPalette.foreground, glm::vec4(1.0f)));
    frames(1, 500);
    EXPECT_TRUE(GuiTest::colorNear(combo->mColorPalette.foreground, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)));
}
