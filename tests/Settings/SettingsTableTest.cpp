#include "Settings/AttributeManager.h"
#include "Settings/EmptyDescriptor.h"
#include "Settings/Enum.h"
#include "Settings/Range.h"
#include "Settings/SettingKeyTypes.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <sstream>
#include <variant>
#include <vector>

using namespace SettingsTest;

namespace {

enum class Options { None, OnOff, TextureQuality, ReflectionQuality, Volume, Controller, SpeedRange };

struct Row {
    const char* key;
    std::variant<int, unsigned int, bool, float> defaultValue;
    Options options;
};

// The game's settings table, row by row.
const Row kTable[] = {
    {"SOUND_MaxMusicVolume", 0.5f, Options::Volume},
    {"SOUND_MaxEffectVolume", 0.5f, Options::Volume},
    {"GFX_EyeCandy", false, Options::OnOff},
    {"GFX_Toruna", false, Options::OnOff},
    {"GFX_Anisotropy", 16u, Options::None},
    {"GFX_Reflections", true, Options::OnOff},
    {"GFX_ReflectionsStepSize", 4, Options::None},
    {"GFX_ReflectionsStepLimit", 50, Options::None},
    {"GFX_TextureQuality", 1, Options::TextureQuality},
    {"GFX_ReflectionQuality", 1, Options::ReflectionQuality},
    {"PLAYER_MaxSpeed", 10000.0f, Options::SpeedRange},
    {"PLAYER_Pause", false, Options::OnOff},
    {"PLAYER_NavigationSpeed", 10.0f, Options::None},
    {"PLAYER_Acceleration", 3.0f, Options::None},
    {"PLAYER_LaneFadeoutConst", 0.015f, Options::None},
    {"PLAYER_LaneFadeoutPerSpeed", 0.001f, Options::None},
    {"PLAYER_Difficulty", 0.2f, Options::None},
    {"PLAYER_MaxLives", 5, Options::None},
    {"PLAYER_BoundingRadius", 0.0f, Options::None},
    {"PLAYER_ShieldDamping", 0.25f, Options::None},
    {"PLAYER_SnapInSpeed", 1.0f, Options::None},
    {"PLAYER_Controller", 0, Options::Controller},
    {"PLAYER_SmoothControl", true, Options::OnOff},
    {"PLAYER_WiiMotionSensing", false, Options::OnOff},
    {"SCENE_LaneWidth", 2.0f, Options::None},
    {"SCENE_MaxLaneColors", 6, Options::None},
    {"SCENE_SpaceBetweenEntities", 35, Options::None},
    {"SCENE_SpaceBetweenBlockers", 2, Options::None},
    {"SCENE_PowerupMultiplier", 1, Options::None},
    {"CHEATS_NOCLIP", false, Options::OnOff},
    {"GAME_FPS", 0, Options::None},
    {"GAME_TIME_TO_DEMOMODE_SECS", 60u, Options::None},
};

template <typename T>
std::vector<std::pair<std::string, T>> optionsOf(const Row& row)
{
    switch (row.options) {
    case Options::OnOff:
        if constexpr (std::is_same_v<T, bool>)
            return {{"Off", false}, {"On", true}};
        break;
    case Options::TextureQuality:
        if constexpr (std::is_same_v<T, int>)
            return {{"low", 0}, {"medium", 1}, {"high", 2}, {"best", 3}};
        break;
    case Options::ReflectionQuality:
        if constexpr (std::is_same_v<T, int>)
            return {{"low", 0}, {"medium", 1}, {"high", 2}};
        break;
    case Options::Controller:
        if constexpr (std::is_same_v<T, int>)
            return {{"keyboard", 0}, {"mouse", 1}, {"wii", 2}};
        break;
    case Options::Volume:
        if constexpr (std::is_same_v<T, float>)
            return {{"Off", 0.0f}, {"0.1", 0.1f}, {"0.2", 0.2f}, {"0.3", 0.3f}, {"0.4", 0.4f}, {"0.5", 0.5f},
                    {"0.6", 0.6f}, {"0.7", 0.7f}, {"0.8", 0.8f}, {"0.9", 0.9f}, {"1.0", 1.0f}};
        break;
    default:
        break;
    }
    ADD_FAILURE() << row.key << ": no option list of this type";
    return {};
}

template <typename T>
void checkRow(const Row& row, const T& expected)
{
    SCOPED_TRACE(row.key);
    auto store = Settings<T>::the();
    EXPECT_EQ(store->get(row.key), expected);
    auto descriptor = store->getSetting(row.key)->descriptorAttribute->value;
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(AttributeManager::get<std::shared_ptr<DataDescriptor<T>>>(std::string(row.key) + "DataDescriptor")->value,
              descriptor);
    if (row.options == Options::None) {
        EXPECT_NE(std::dynamic_pointer_cast<EmptyDescriptor<T>>(descriptor), nullptr);
    } else if (row.options == Options::SpeedRange) {
        auto range = std::dynamic_pointer_cast<Range<T>>(descriptor);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->minimum, T(0));
        EXPECT_EQ(range->maximum, T(10000));
        EXPECT_EQ(range->step, T(1));
    } else {
        auto options = std::dynamic_pointer_cast<Enum<T>>(descriptor);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->items, optionsOf<T>(row));
    }
}

void checkTable(const std::vector<std::string>& except = {})
{
    for (const Row& row : kTable) {
        if (std::find(except.begin(), except.end(), row.key) != except.end())
            continue;
        std::visit([&](const auto& value) { checkRow(row, value); }, row.defaultValue);
    }
}

// The table's keys of type T that have a range, with their defaults.
template <typename T>
struct RangedKey {
    std::string key;
    Range<T> range;
    T fallback;
};

template <typename T>
std::vector<RangedKey<T>> rangedKeys()
{
    std::vector<RangedKey<T>> ranged;
    for (const Row& row : kTable) {
        if (!std::holds_alternative<T>(row.defaultValue))
            continue;
        const auto descriptor = Settings<T>::the()->getSetting(row.key)->descriptorAttribute->value;
        if (const auto range = std::dynamic_pointer_cast<Range<T>>(descriptor))
            ranged.push_back({row.key, *range, std::get<T>(row.defaultValue)});
    }
    return ranged;
}

class SettingsTable : public FreshHome
{
protected:
    // A value beyond each end of the key's range, written to the settings file of
    // type T (a file of whole numbers gets whole numbers, and none its type cannot
    // hold): read back, it is the end it passed, or the default where the reader
    // refuses it, and the reader says so.
    template <typename T>
    void expectHeldToRange(const RangedKey<T>& ranged, const char* tag)
    {
        SCOPED_TRACE(ranged.key);
        struct Probe {
            std::string written;
            std::vector<T> allowed; // clamped to the end, or refused for the default
        };
        std::vector<Probe> probes;
        const auto text = [](auto value) {
            std::ostringstream out;
            out << value;
            return out.str();
        };
        if constexpr (std::is_floating_point_v<T>) {
            probes.push_back({text(ranged.range.maximum * 2.0f + 1.0f), {ranged.range.maximum}});
            probes.push_back({text(ranged.range.minimum - 1.0f), {ranged.range.minimum, ranged.fallback}});
        } else {
            if (ranged.range.maximum < std::numeric_limits<T>::max())
                probes.push_back({text(ranged.range.maximum + T(1)), {ranged.range.maximum}});
            if (ranged.range.minimum > std::numeric_limits<T>::lowest())
                probes.push_back({text(ranged.range.minimum - T(1)), {ranged.range.minimum, ranged.fallback}});
        }
        for (const Probe& probe : probes) {
            forgetAllStores();
            writeSettings(tag, std::string(tag) + " " + ranged.key + " " + probe.written + "\n");
            CapturedStdout out;
            registerSettingsTable();
            const T value = Settings<T>::the()->get(ranged.key);
            EXPECT_NE(std::find(probe.allowed.begin(), probe.allowed.end(), value), probe.allowed.end())
                << probe.written << " gave " << value;
            EXPECT_NE(out.text().find("Warning: Settings: " + file(tag).string() + ":1: \"" + ranged.key + "\""),
                      std::string::npos)
                << out.text();
        }
    }
};

} // namespace

TEST_F(SettingsTable, FirstStartGivesEveryKeyItsDefaultAndOptions)
{
    registerSettingsTable();
    checkTable();

    // Lists are shared between the keys that use them.
    auto bools = Settings<bool>::the();
    EXPECT_EQ(bools->getSetting("GFX_EyeCandy")->descriptorAttribute->value,
              bools->getSetting("CHEATS_NOCLIP")->descriptorAttribute->value);
    auto floats = Settings<float>::the();
    EXPECT_EQ(floats->getSetting("SOUND_MaxMusicVolume")->descriptorAttribute->value,
              floats->getSetting("SOUND_MaxEffectVolume")->descriptorAttribute->value);
    // Keys without options each get an empty descriptor of their own.
    EXPECT_NE(Settings<int>::the()->getSetting("GAME_FPS")->descriptorAttribute->value,
              Settings<int>::the()->getSetting("PLAYER_MaxLives")->descriptorAttribute->value);

    // Every key is written back into the file of its type.
    forgetAllStores();
    const std::string ints = readFile(file("i"));
    EXPECT_NE(ints.find("i GAME_FPS 0\n"), std::string::npos);
    EXPECT_NE(ints.find("i PLAYER_Controller 0\n"), std::string::npos);
    EXPECT_NE(readFile(file("f")).find("f PLAYER_LaneFadeoutConst 0.015\n"), std::string::npos);
    EXPECT_NE(readFile(file("j")).find("j GAME_TIME_TO_DEMOMODE_SECS 60\n"), std::string::npos);
}

TEST_F(SettingsTable, FileValuesWinExceptTheTwoForcedOnes)
{
    writeSettings("f", "f PLAYER_NavigationSpeed 3\nf SOUND_MaxMusicVolume 0.2\n");
    writeSettings("b", "b CHEATS_NOCLIP 1\nb GFX_Reflections 0\n");
    writeSettings("i", "i PLAYER_Controller 1\n");

    std::vector<float> navigation;
    struct Watcher
    {
        std::vector<float>* seen;
        void onValue(const float& v) { seen->push_back(v); }
    } watcher{&navigation};
    auto attribute = AttributeManager::get<float>("PLAYER_NavigationSpeed");
    attribute->changed.connect(Signals::bind(&watcher, &Watcher::onValue));

    registerSettingsTable();
    attribute->changed.disconnect(Signals::bind(&watcher, &Watcher::onValue));

    EXPECT_EQ(Settings<float>::the()->get("PLAYER_NavigationSpeed"), 10.0f);
    EXPECT_FALSE(Settings<bool>::the()->get("CHEATS_NOCLIP"));
    EXPECT_EQ(Settings<int>::the()->get("PLAYER_Controller"), 1);
    EXPECT_FALSE(Settings<bool>::the()->get("GFX_Reflections"));
    EXPECT_EQ(Settings<float>::the()->get("SOUND_MaxMusicVolume"), 0.2f);
    EXPECT_EQ(navigation, (std::vector<float>{3.0f, 10.0f})); // read from the file, then forced
    checkTable({"PLAYER_Controller", "GFX_Reflections", "SOUND_MaxMusicVolume"});
}

// The reader keeps a key with the store of its type by this list, so the list
// must name every key the table registers, with the store it registers it in.
TEST_F(SettingsTable, EveryRegisteredKeyIsKnownWithItsOwnStore)
{
    registerSettingsTable();
    forgetAllStores();
    int keys = 0;
    for (const char* tag : {"i", "j", "b", "f"}) {
        std::istringstream lines(readFile(file(tag)));
        std::string fileTag, key, rest;
        while (lines >> fileTag >> key && std::getline(lines, rest)) {
            ++keys;
            const char* known = SettingKeyTypes::typeTagOf(key);
            ASSERT_NE(known, nullptr) << key;
            EXPECT_STREQ(known, tag) << key;
        }
    }
    EXPECT_EQ(keys, 32);
    EXPECT_STREQ(SettingKeyTypes::typeTagOf("Resolution"), "10Resolution");
    EXPECT_STREQ(SettingKeyTypes::typeTagOf("GFX_ScreenWidth"), "j");
    EXPECT_STREQ(SettingKeyTypes::typeTagOf("MODES_DEBUG_ACTIVE"), "b");
    EXPECT_EQ(SettingKeyTypes::typeTagOf("SomethingElse"), nullptr);
}

// A hand-edited settings file cannot give a key a value beyond its range, nor a
// speed or acceleration that would leave the ship standing (a run that never
// ends, a demo that never gives the menu back): each such line is clamped or
// refused with a warning naming its file and line.
TEST_F(SettingsTable, OutOfRangeFileValuesAreClampedOrRefusedWithTheirLine)
{
    Kit::Utils::muteChannels(false);
    struct Case {
        const char* line;    // the second line of settings.f
        const char* warning; // the warning after its file and line, or null for none
        float value;         // the key's value after the start
    };
    const Case cases[] = {
        {"f PLAYER_MaxSpeed -1", "\"PLAYER_MaxSpeed\" -1 would keep the ship from ever moving; the line is skipped.",
         10000.0f},
        {"f PLAYER_MaxSpeed 0", "\"PLAYER_MaxSpeed\" 0 would keep the ship from ever moving; the line is skipped.",
         10000.0f},
        {"f PLAYER_MaxSpeed -0", "\"PLAYER_MaxSpeed\" -0 would keep the ship from ever moving; the line is skipped.",
         10000.0f},
        {"f PLAYER_MaxSpeed 1e30", "\"PLAYER_MaxSpeed\" 1e+30 is above its highest value; 10000 is used.", 10000.0f},
        {"f PLAYER_MaxSpeed 10000.5", "\"PLAYER_MaxSpeed\" 10000.5 is above its highest value; 10000 is used.",
         10000.0f},
        {"f PLAYER_MaxSpeed 10000", nullptr, 10000.0f},
        {"f PLAYER_MaxSpeed 0.5", nullptr, 0.5f},
        {"f PLAYER_MaxSpeed 250", nullptr, 250.0f},
        {"f PLAYER_Acceleration -1",
         "\"PLAYER_Acceleration\" -1 would keep the ship from ever speeding up; the line is skipped.", 3.0f},
        {"f PLAYER_Acceleration 0",
         "\"PLAYER_Acceleration\" 0 would keep the ship from ever speeding up; the line is skipped.", 3.0f},
        {"f PLAYER_Acceleration 1e-30", nullptr, 1e-30f},
        {"f PLAYER_Acceleration 1e30", nullptr, 1e30f},
        // Not numbers, as before: skipped, the default stays.
        {"f PLAYER_MaxSpeed inf", "no readable value for \"PLAYER_MaxSpeed\"; the line is skipped.", 10000.0f},
        {"f PLAYER_Acceleration nan", "no readable value for \"PLAYER_Acceleration\"; the line is skipped.", 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        forgetAllStores();
        const std::string key = std::string(c.line).substr(2, std::string(c.line).find(' ', 2) - 2);
        writeSettings("f", std::string("# edited by hand\n") + c.line + "\n");
        std::string log;
        {
            CapturedStdout out;
            registerSettingsTable();
            log = out.text();
        }
        EXPECT_EQ(Settings<float>::the()->get(key), c.value);
        const std::string where = "Warning: Settings: " + file("f").string() + ":2: ";
        if (c.warning) {
            EXPECT_NE(log.find(where + c.warning), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        }
        // What the game keeps is what it writes back.
        forgetAllStores();
        std::ostringstream kept;
        kept << "f " << key << " " << c.value << "\n";
        EXPECT_NE(readFile(file("f")).find(kept.str()), std::string::npos) << readFile(file("f"));
    }
}

// Every key the table gives a range, whole-number keys (signed and unsigned) as
// well as float ones, holds the values a settings file gives it to that range:
// a new ranged key cannot be forgotten by the reader.
TEST_F(SettingsTable, EveryRangedKeyHoldsFileValuesToItsRange)
{
    Kit::Utils::muteChannels(false);
    registerSettingsTable();
    const auto ints = rangedKeys<int>();
    const auto unsignedInts = rangedKeys<unsigned int>();
    const auto floats = rangedKeys<float>();
    ASSERT_FALSE(ints.empty() && unsignedInts.empty() && floats.empty());
    for (const auto& ranged : ints)
        expectHeldToRange(ranged, "i");
    for (const auto& ranged : unsignedInts)
        expectHeldToRange(ranged, "j");
    for (const auto& ranged : floats)
        expectHeldToRange(ranged, "f");
}
