/*
 * Holds one atomic press state per logical key. Presses, releases, tests and the per-frame ageing
 * all go through PressState, and any code outside 0..KEY_COUNT-1 is ignored.
 */
#include "Keyboard.h"

#include "PressState.h"

Keyboard::Keyboard()
{
    for (auto& key : mKeys)
        key.store(PressState::RELEASED);
}

bool Keyboard::validKeyCode(eKey key)
{
    // Casting to unsigned turns a negative code into a huge value, so this one comparison rejects
    // both -1 and 36.
    return static_cast<unsigned>(key) < KEY_COUNT;
}

void Keyboard::setKeyPressed(eKey key)
{
    if (validKeyCode(key))
        PressState::press(mKeys[key]);
}

void Keyboard::setKeyReleased(eKey key)
{
    if (validKeyCode(key))
        PressState::release(mKeys[key]);
}

bool Keyboard::isKeyPressed(eKey key) const
{
    return validKeyCode(key) && PressState::isPressed(mKeys[key].load());
}

bool Keyboard::isKeyJustPressed(eKey key) const
{
    return validKeyCode(key) && PressState::isJustPressed(mKeys[key].load());
}

bool Keyboard::isKeyReleased(eKey key) const
{
    return validKeyCode(key) && PressState::isReleased(mKeys[key].load());
}

bool Keyboard::isSomeKeyPressed() const
{
    // Each key is loaded on its own, so the result is not a snapshot while another thread presses
    // or releases keys.
    for (const auto& key : mKeys)
        if (PressState::isPressed(key.load()))
            return true;
    return false;
}

void Keyboard::updateToPressedUnchanged()
{
    for (auto& key : mKeys)
        PressState::age(key);
}
