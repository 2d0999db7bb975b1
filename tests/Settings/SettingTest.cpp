/*
 * Checks Setting, which on construction binds two attributes: its key's value attribute and one
 * named by the key plus "DataDescriptor". It forwards their change signals to valueSignal and
 * descriptorSignal and unbinds both when destroyed. If the key is already registered under another
 * type, the record stays unbound, logs a warning and gets its own attribute, so the other type's
 * value is untouched. The last test checks the option list, the range and the empty descriptor.
 */
#include "Settings/AttributeManager.h"
#include "Settings/EmptyDescriptor.h"
#include "Settings/Enum.h"
#include "Settings/Range.h"
#include "Settings/Setting.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects what the record's two signals forward, in arrival order.
struct BoolWatcher
{
    std::vector<bool> values;
    std::vector<std::shared_ptr<DataDescriptor<bool>>> descriptors;
    void onValue(const bool& v) { values.push_back(v); }
    void onDescriptor(const std::shared_ptr<DataDescriptor<bool>>& d) { descriptors.push_back(d); }
};

} // namespace

TEST(Setting, BindsTheAttributesOfItsKeyAndPassesTheirChangesOn)
{
    auto existing = AttributeManager::get<bool>("SettingTest.FULLSCREEN");
    existing->set(true);
    Setting<bool> record("SettingTest.FULLSCREEN");
    EXPECT_EQ(record.attribute, existing);
    // Building the record does not reset a value the attribute already holds.
    EXPECT_TRUE(record.attribute->value); // making the record keeps the value
    EXPECT_TRUE(record.isBound());
    EXPECT_EQ(record.descriptorAttribute,
              AttributeManager::get<std::shared_ptr<DataDescriptor<bool>>>("SettingTest.FULLSCREENDataDescriptor"));
    EXPECT_EQ(record.descriptorAttribute->value, nullptr);

    BoolWatcher watcher;
    record.valueSignal.connect(Signals::bind(&watcher, &BoolWatcher::onValue));
    record.descriptorSignal.connect(Signals::bind(&watcher, &BoolWatcher::onDescriptor));
    // Sets made directly on the attribute are forwarded as well, and the repeated false is
    // forwarded again, which gives two entries.
    existing->set(false); // through the registry, not through a store
    existing->set(false);
    auto options = std::make_shared<Enum<bool>>();
    record.descriptorAttribute->set(options);
    EXPECT_EQ(watcher.values, (std::vector<bool>{false, false}));
    ASSERT_EQ(watcher.descriptors.size(), 1u);
    EXPECT_EQ(watcher.descriptors[0], options);
}

TEST(Setting, DisconnectsFromItsAttributesWhenDestroyed)
{
    auto value = AttributeManager::get<int>("SettingTest.Gone");
    auto descriptor = AttributeManager::get<std::shared_ptr<DataDescriptor<int>>>("SettingTest.GoneDataDescriptor");
    // The attributes are global, so binding counts are compared with those taken before the record
    // exists.
    const auto valueBindings = value->changed.size();
    const auto descriptorBindings = descriptor->changed.size();
    {
        Setting<int> record("SettingTest.Gone");
        // The record adds exactly one binding to each attribute, and both are removed when it
        // leaves the block.
        EXPECT_EQ(value->changed.size(), valueBindings + 1);
        EXPECT_EQ(descriptor->changed.size(), descriptorBindings + 1);
    }
    EXPECT_EQ(value->changed.size(), valueBindings);
    EXPECT_EQ(descriptor->changed.size(), descriptorBindings);
    // Under the address sanitizer this would touch the freed record if it were still bound.
    value->set(3);
    descriptor->set(std::make_shared<EmptyDescriptor<int>>());
    EXPECT_EQ(value->value, 3);
}

TEST(Setting, AKeyOfAnotherTypeIsKeptApart)
{
    AttributeManager::get<std::string>("SettingTest.Text")->set("words");
    SettingsTest::CapturedStdout out;
    // Unmuting lets the warning reach the captured output.
    Kit::Utils::muteChannels(false);
    Setting<float> record("SettingTest.Text");
    // The unbound record still holds a float attribute, separate from the string one, so setting
    // it leaves "words" in place.
    EXPECT_FALSE(record.isBound());
    ASSERT_TRUE(record.attribute);
    record.attribute->set(2.0f);
    EXPECT_EQ(AttributeManager::get<std::string>("SettingTest.Text")->value, "words");
    EXPECT_NE(out.text().find("Warning: Setting: \"SettingTest.Text\""), std::string::npos) << out.text();
}

TEST(Descriptors, EnumKeepsItsOptionsInCallOrder)
{
    Enum<float> options;
    EXPECT_TRUE(options.items.empty());
    // add returns the Enum itself for chaining and keeps duplicate options in call order.
    EXPECT_EQ(options.add("a", 1.0f)->add("a", 1.0f)->add("b", 0.5f), &options);
    ASSERT_EQ(options.items.size(), 3u);
    EXPECT_EQ(options.items[0], (std::pair<std::string, float>("a", 1.0f)));
    EXPECT_EQ(options.items[1], (std::pair<std::string, float>("a", 1.0f)));
    EXPECT_EQ(options.items[2], (std::pair<std::string, float>("b", 0.5f)));

    Range<float> range(0.0f, 10000.0f, 1.0f);
    EXPECT_EQ(range.minimum, 0.0f);
    EXPECT_EQ(range.maximum, 10000.0f);
    EXPECT_EQ(range.step, 1.0f);
    std::shared_ptr<DataDescriptor<float>> empty = std::make_shared<EmptyDescriptor<float>>();
    // An EmptyDescriptor is not an Enum, so the cast answers null.
    EXPECT_EQ(std::dynamic_pointer_cast<Enum<float>>(empty), nullptr);
}
