/*
 * Keeps the value bounds of the float keys that have them, which the settings reader applies.
 */
#include "Settings/SettingLimits.h"

#include <limits>
#include <map>
#include <string_view>

const SettingLimits::Limits* SettingLimits::of(const std::string& key)
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    // The range of PLAYER_Acceleration spans every finite float, so in practice only its
    // non-positive rule takes effect.
    static const std::map<std::string_view, Limits> kLimits = {
        {"PLAYER_MaxSpeed", {0.0f, 10000.0f, "would keep the ship from ever moving"}},
        {"PLAYER_Acceleration", {-kHuge, kHuge, "would keep the ship from ever speeding up"}},
    };
    const auto found = kLimits.find(key);
    return found == kLimits.end() ? nullptr : &found->second;
}
