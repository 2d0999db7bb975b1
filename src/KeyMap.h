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

} // namespace KeyMap
