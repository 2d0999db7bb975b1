/*
 * Builds the option lists (on/off, quality levels, volume steps, controller) and registers each
 * game option with its default in the store of its value type, attaching a list or a range where
 * one is given. Registration keeps a value already read from a settings file, so a default only
 * fills a key the file lacks; the two set() calls that follow a registration force their value on
 * every start, whatever the file held. Each store is reached through its single instance, which is
 * made, and reads its file, on first use.
 */
#include "Settings/SettingsTable.h"

#include "Settings/Enum.h"
#include "Settings/Range.h"
#include "Settings/SettingLimits.h"
#include "Settings/Settings.h"

#include <locale>
#include <memory>
#include <sstream>

namespace {

// The classic locale keeps the decimal point a dot whatever the global locale; at the default six
// significant digits 0.1f prints as "0.1", not as its full double expansion.
std::string volumeLabel(float value)
{
    std::ostringstream label;
    label.imbue(std::locale::classic());
    label << static_cast<double>(value);
    return label.str();
}

} // namespace

void registerSettingsTable()
{
    auto onOff = std::make_shared<Enum<bool>>();
    onOff->add("Off", false)->add("On", true);

    auto textureQuality = std::make_shared<Enum<int>>();
    textureQuality->add("low", 0)->add("medium", 1)->add("high", 2)->add("best", 3);

    auto reflectionQuality = std::make_shared<Enum<int>>();
    reflectionQuality->add("low", 0)->add("medium", 1)->add("high", 2);

    auto volume = std::make_shared<Enum<float>>();
    volume->add("Off", 0.0f);
    // The steps are i / 10.0f, so i = 3 gives 0.3f labelled "0.3"; the two ends are added by hand
    // so 0 reads "Off" and 1 reads "1.0" where volumeLabel would give "1".
    for (int i = 1; i <= 9; ++i) {
        const float value = static_cast<float>(i) / 10.0f;
        volume->add(volumeLabel(value), value);
    }
    volume->add("1.0", 1.0f);

    auto controller = std::make_shared<Enum<int>>();
    controller->add("keyboard", 0)->add("mouse", 1)->add("wii", 2);

    // Each the() call gives the process-wide store of that type, making it, and loading its file,
    // if it does not exist yet.
    auto floats = Settings<float>::the();
    auto bools = Settings<bool>::the();
    auto ints = Settings<int>::the();
    auto unsignedInts = Settings<unsigned int>::the();

    floats->registerSetting("SOUND_MaxMusicVolume", 0.5f, volume);
    floats->registerSetting("SOUND_MaxEffectVolume", 0.5f, volume);
    bools->registerSetting("GFX_EyeCandy", false, onOff);
    bools->registerSetting("GFX_Toruna", false, onOff);
    unsignedInts->registerSetting("GFX_Anisotropy", 16u);
    bools->registerSetting("GFX_Reflections", true, onOff);
    ints->registerSetting("GFX_ReflectionsStepSize", 4);
    ints->registerSetting("GFX_ReflectionsStepLimit", 50);
    ints->registerSetting("GFX_TextureQuality", 1, textureQuality);
    ints->registerSetting("GFX_ReflectionQuality", 1, reflectionQuality);
    // The range a settings file is held to.
    const SettingLimits::Limits* speedLimits = SettingLimits::of("PLAYER_MaxSpeed");
    // The bounds come from the shared limit table entry for this key, so the options page and a
    // loaded file are held to the same range.
    auto speedRange = std::make_shared<Range<float>>(speedLimits->minimum, speedLimits->maximum, 1.0f);
    floats->registerSetting("PLAYER_MaxSpeed", 10000.0f, speedRange);
    bools->registerSetting("PLAYER_Pause", false, onOff);

    floats->registerSetting("PLAYER_NavigationSpeed", 10.0f);
    // The set() overrides any value the file supplied and notifies observers even when the value
    // is already 10.
    floats->set("PLAYER_NavigationSpeed", 10.0f);

    floats->registerSetting("PLAYER_Acceleration", 3.0f);
    floats->registerSetting("PLAYER_LaneFadeoutConst", 0.015f);
    floats->registerSetting("PLAYER_LaneFadeoutPerSpeed", 0.001f);
    floats->registerSetting("PLAYER_Difficulty", 0.2f);
    ints->registerSetting("PLAYER_MaxLives", 5);
    floats->registerSetting("PLAYER_BoundingRadius", 0.0f);
    floats->registerSetting("PLAYER_ShieldDamping", 0.25f);
    floats->registerSetting("PLAYER_SnapInSpeed", 1.0f);
    ints->registerSetting("PLAYER_Controller", 0, controller);
    bools->registerSetting("PLAYER_SmoothControl", true, onOff);
    bools->registerSetting("PLAYER_WiiMotionSensing", false, onOff);
    floats->registerSetting("SCENE_LaneWidth", 2.0f);
    ints->registerSetting("SCENE_MaxLaneColors", 6);
    ints->registerSetting("SCENE_SpaceBetweenEntities", 35);
    ints->registerSetting("SCENE_SpaceBetweenBlockers", 2);
    ints->registerSetting("SCENE_PowerupMultiplier", 1);
    bools->registerSetting("CHEATS_NOCLIP", false, onOff);
    // As with the navigation speed, this resets a saved cheat to off on every start.
    bools->set("CHEATS_NOCLIP", false);

    ints->registerSetting("GAME_FPS", 0);
    unsignedInts->registerSetting("GAME_TIME_TO_DEMOMODE_SECS", 60u);
}
