#include "Keyboard.h"

namespace {
constexpr unsigned RELEASED = 0;
constexpr unsigned JUST_PRESSED = 1;
constexpr unsigned HELD = 2;
} // namespace

Keyboard::Keyboard()
{
    for (auto& key : mKeys)
        key.store(RELEASED);
}

bool Keyboard::validKeyCode(eKey key)
{
    return static_cast<unsigned>(key) < KEY_COUNT;
}

void Keyboard::setKeyPressed(eKey key)
{
    if (validKeyCode(key))
        mKeys[key].store(JUST_PRESSED);
}

void Keyboard::setKeyReleased(eKey key)
{
    if (validKeyCode(key))
        mKeys[key].store(RELEASED);
}

bool Keyboard::isKeyPressed(eKey key) const
{
    return validKeyCode(key) && mKeys[key].load() != RELEASED;
}

bool Keyboard::isKeyJustPressed(eKey key) const
{
    return validKeyCode(key) && mKeys[key].load() == JUST_PRESSED;
}

bool Keyboard::isKeyReleased(eKey key) const
{
    return validKeyCode(key) && mKeys[key].load() == RELEASED;
}

bool Keyboard::isSomeKeyPressed() const
{
    for (const auto& key : mKeys)
        if (key.load() != RELEASED)
            return true;
    return false;
}

void Keyboard::updateToPressedUnchanged()
{
    for (auto& key : mKeys) {
        // Only a key that is still just pressed becomes held: a release that
        // another thread writes meanwhile wins.
        unsigned expected = JUST_PRESSED;
        key.compare_exchange_strong(expected, HELD);
    }
}
