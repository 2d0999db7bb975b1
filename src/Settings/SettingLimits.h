#pragma once

#include <string>

// The bounds of the float keys that have them, applied to the values a settings
// file gives them. A value beyond its key's range is brought to the nearer end
// of it; a value of 0 or less for a key that must be positive is refused, and
// the key keeps what it had (its default, on a start). The settings table builds
// the ranges it registers from here.
class SettingLimits
{
public:
    SettingLimits() = delete;

    struct Limits {
        float minimum;
        float maximum;
        // Why a value of 0 or less cannot be used, or null when it can.
        const char* notPositive;
    };

    // The limits of the key, or null for a key without any.
    static const Limits* of(const std::string& key);
};
