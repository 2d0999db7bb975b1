#pragma once

#include <array>
#include <atomic>

// The logical keys the game reads. Codes outside 0..35 are not keys: every
// setter ignores them and every test answers false.
enum eKey {
    KEY_ESCAPE = 0,
    KEY_W,
    KEY_A,
    KEY_S,
    KEY_D,
    KEY_E,
    KEY_R,
    KEY_T,
    KEY_Z,
    KEY_U,
    KEY_I,
    KEY_K,
    KEY_M,
    KEY_O,
    KEY_P,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_DOWN,
    KEY_UP,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12,
    KEY_SPACE,
    KEY_CTRL,
    KEY_ALT,
    KEY_PAUSE,
    KEY_ENTER
};

// The state of the 36 logical keys: released, just pressed (for exactly one
// frame) or held. The window's key callback and the Wii remote's polling thread
// press and release keys; the state manager ages them once per frame. A key
// pressed and released between two frames still reads as just pressed for the
// next frame and is released after it (see PressState), so a quick tap is not
// lost at a low frame rate. Each key is a single atomic, so a press or release
// from another thread is never torn and never overwritten by the ageing step.
class Keyboard
{
public:
    static constexpr unsigned KEY_COUNT = 36;

    Keyboard();

    void setKeyPressed(eKey key);
    void setKeyReleased(eKey key);

    bool isKeyPressed(eKey key) const;
    bool isKeyJustPressed(eKey key) const;
    bool isKeyReleased(eKey key) const;
    bool isSomeKeyPressed() const;

    // Every just-pressed key becomes held; a key tapped in the frame becomes
    // released.
    void updateToPressedUnchanged();

    static bool validKeyCode(eKey key);

private:
    std::array<std::atomic<unsigned>, KEY_COUNT> mKeys;
};
