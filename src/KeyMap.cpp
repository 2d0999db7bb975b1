/*
 * Maps GLFW key and mouse button codes to the game's logical keys and buttons. It also decides
 * which character a key press types into the name entry, using the key's name on the current
 * layout when that is one ASCII letter or digit.
 */
#include "KeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstring>

namespace KeyMap {

namespace {

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Not std::toupper: under a Turkish locale that leaves 'i' as it is.
char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::optional<eKey> logicalKey(int glfwKey)
{
    // Both GLFW_KEY_F1..F12 and KEY_F1..KEY_F12 are consecutive, so an offset carries over. For
    // example, GLFW_KEY_F5 gives KEY_F1 + 4, which is KEY_F5.
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12)
        return static_cast<eKey>(KEY_F1 + (glfwKey - GLFW_KEY_F1));
    switch (glfwKey) {
    case GLFW_KEY_ESCAPE: return KEY_ESCAPE;
    case GLFW_KEY_W: return KEY_W;
    case GLFW_KEY_A: return KEY_A;
    case GLFW_KEY_S: return KEY_S;
    case GLFW_KEY_D: return KEY_D;
    case GLFW_KEY_E: return KEY_E;
    case GLFW_KEY_R: return KEY_R;
    case GLFW_KEY_T: return KEY_T;
    case GLFW_KEY_Z: return KEY_Z;
    case GLFW_KEY_U: return KEY_U;
    case GLFW_KEY_I: return KEY_I;
    case GLFW_KEY_K: return KEY_K;
    case GLFW_KEY_M: return KEY_M;
    case GLFW_KEY_O: return KEY_O;
    case GLFW_KEY_P: return KEY_P;
    case GLFW_KEY_LEFT: return KEY_LEFT;
    case GLFW_KEY_RIGHT: return KEY_RIGHT;
    case GLFW_KEY_DOWN: return KEY_DOWN;
    case GLFW_KEY_UP: return KEY_UP;
    case GLFW_KEY_SPACE: return KEY_SPACE;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return KEY_CTRL;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT: return KEY_ALT;
    case GLFW_KEY_PAUSE: return KEY_PAUSE;
    case GLFW_KEY_ENTER: return KEY_ENTER;
    default: return std::nullopt;
    }
}

std::optional<eMouseButton> logicalButton(int glfwButton)
{
    switch (glfwButton) {
    case GLFW_MOUSE_BUTTON_LEFT: return MOUSE_LEFT;
    case GLFW_MOUSE_BUTTON_RIGHT: return MOUSE_RIGHT;
    case GLFW_MOUSE_BUTTON_MIDDLE: return MOUSE_MIDDLE;
    default: return std::nullopt;
    }
}

bool isCharacterKey(int glfwKey)
{
    return glfwKey == GLFW_KEY_SPACE || (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) ||
           (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z);
}

std::optional<char> nameCharacter(int glfwKey, const char* keyName, int mods)
{
    // Shift is not checked here: letters are always returned upper-case.
    if (!isCharacterKey(glfwKey) || (mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT)) != 0)
        return std::nullopt;
    // The layout's name wins when it is one ASCII letter or digit. For example, keyName "y" on the
    // GLFW_KEY_Z key gives 'Y'. Longer, empty or non-ASCII names fall through to the US-layout
    // character. Space skips this step.
    if (glfwKey != GLFW_KEY_SPACE && keyName && std::strlen(keyName) == 1 && isAsciiLetterOrDigit(keyName[0]))
        return asciiUpper(keyName[0]);
    // GLFW's tokens for space, the digits and the letters equal their ASCII codes (GLFW_KEY_A is
    // 65), so the cast yields ' ', '0'..'9' or 'A'..'Z'.
    return static_cast<char>(glfwKey);
}

} // namespace KeyMap
