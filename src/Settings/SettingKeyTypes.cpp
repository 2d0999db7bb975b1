/*
 * Maps each key the game knows to the type tag of the store that owns it. Settings.cpp's tagOf
 * gives "i" to int, "j" to unsigned int, "b" to bool, "f" to float and "10Resolution" to
 * Resolution, so each entry must use one of these tags.
 */
#include "Settings/SettingKeyTypes.h"

#include <map>
#include <string_view>

const char* SettingKeyTypes::typeTagOf(const std::string& key)
{
    // The table is built on first call and kept, and string_view keys point at the literals, which
    // live for the whole run. A key that is missing here returns null, and the reader then accepts
    // it in whichever store's file it appears.
    static const std::map<std::string_view, const char*> kStores = {
        {"SOUND_MaxMusicVolume", "f"},
        {"SOUND_MaxEffectVolume", "f"},
        {"GFX_EyeCandy", "b"},
        {"GFX_Toruna", "b"},
        {"GFX_Anisotropy", "j"},
        {"GFX_Reflections", "b"},
        {"GFX_ReflectionsStepSize", "i"},
        {"GFX_ReflectionsStepLimit", "i"},
        {"GFX_TextureQuality", "i"},
        {"GFX_ReflectionQuality", "i"},
        {"PLAYER_MaxSpeed", "f"},
        {"PLAYER_Pause", "b"},
        {"PLAYER_NavigationSpeed", "f"},
        {"PLAYER_Acceleration", "f"},
        {"PLAYER_LaneFadeoutConst", "f"},
        {"PLAYER_LaneFadeoutPerSpeed", "f"},
        {"PLAYER_Difficulty", "f"},
        {"PLAYER_MaxLives", "i"},
        {"PLAYER_BoundingRadius", "f"},
        {"PLAYER_ShieldDamping", "f"},
        {"PLAYER_SnapInSpeed", "f"},
        {"PLAYER_Controller", "i"},
        {"PLAYER_SmoothControl", "b"},
        {"PLAYER_WiiMotionSensing", "b"},
        {"SCENE_LaneWidth", "f"},
        {"SCENE_MaxLaneColors", "i"},
        {"SCENE_SpaceBetweenEntities", "i"},
        {"SCENE_SpaceBetweenBlockers", "i"},
        {"SCENE_PowerupMultiplier", "i"},
        {"CHEATS_NOCLIP", "b"},
        {"GAME_FPS", "i"},
        {"GAME_TIME_TO_DEMOMODE_SECS", "j"},
        // Registered by the main window.
        {"Resolution", "10Resolution"},
        {"GFX_FULLSCREEN", "b"},
        // Only ever written: by the window and by the entry point.
        {"GFX_ScreenWidth", "j"},
        {"GFX_ScreenHeight", "j"},
        {"MODES_CHEATS_ACTIVE", "b"},
        {"MODES_ROZERIDU_ACTIVE", "b"},
        {"MODES_DEBUG_ACTIVE", "b"},
    };
    // The std::string key converts to a string_view for the lookup, so nothing is copied.
    const auto found = kStores.find(key);
    return found == kStores.end() ? nullptr : found->second;
}
