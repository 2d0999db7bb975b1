#pragma once

#include <string>

// The store every key of the game belongs to, by its type tag ("i", "j", "b",
// "f", "10Resolution"): the keys of the settings table, the display settings
// of the main window and the keys that are only ever written (screen size,
// start modes). A store reading its file skips a line of one of these keys
// that carries another store's tag, so a hand-edited line cannot take a key
// away from its own store. Keep it in step with registerSettingsTable.
class SettingKeyTypes
{
public:
    SettingKeyTypes() = delete;

    // The type tag of the key's store, or null for a key the game does not know.
    static const char* typeTagOf(const std::string& key);
};
