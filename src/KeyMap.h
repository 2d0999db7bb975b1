#pragma once

#include "Keyboard.h"
#include "Mouse.h"

#include <optional>

// How GLFW's keys and buttons become the game's logical ones. GLFW's key
// tokens name the key at its US-layout position.
namespace KeyMap {

// The logical key of a GLFW key token, if it has one. Both Ctrl keys give
// KEY_CTRL, both Alt keys KEY_ALT; the keypad's Enter has no logical key.
std::optional<eKey> logicalKey(int glfwKey);

// The logical button of a GLFW mouse button: left, right and middle.
std::optional<eMouseButton> logicalButton(int glfwButton);

// True for the keys that name entry takes as characters: the space bar, the
// digits and the letters.
bool isCharacterKey(int glfwKey);

// The character a press of a key types into the name entry: for a character key
// its name on the keyboard's own layout (keyName, as glfwGetKeyName gives it; may
// be null) when that is one ASCII letter or digit, upper-cased the ASCII way
// whatever the locale; else the key's US-layout character. Nothing for other keys,
// nor while Ctrl or Alt is held (mods: GLFW's modifier bits), which makes a
// shortcut of the key, not a character.
std::optional<char> nameCharacter(int glfwKey, const char* keyName, int mods);

} // namespace KeyMap
