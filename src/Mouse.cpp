#include "Mouse.h"

namespace {
constexpr unsigned RELEASED = 0;
constexpr unsigned JUST_PRESSED = 1;
constexpr unsigned HELD = 2;
} // namespace

Mouse::Mouse()
{
    for (auto& button : mButtons)
        button.store(RELEASED);
}

bool Mouse::validButtonCode(eMouseButton button)
{
    return static_cast<unsigned>(button) < BUTTON_COUNT;
}

void Mouse::setButtonPressed(eMouseButton button)
{
    if (validButtonCode(button))
        mButtons[button].store(JUST_PRESSED);
}

void Mouse::setButtonReleased(eMouseButton button)
{
    if (validButtonCode(button))
        mButtons[button].store(RELEASED);
}

bool Mouse::isButtonPressed(eMouseButton button) const
{
    return validButtonCode(button) && mButtons[button].load() != RELEASED;
}

bool Mouse::isButtonJustPressed(eMouseButton button) const
{
    return validButtonCode(button) && mButtons[button].load() == JUST_PRESSED;
}

bool Mouse::isButtonReleased(eMouseButton button) const
{
    return validButtonCode(button) && mButtons[button].load() == RELEASED;
}

bool Mouse::isSomeButtonPressed() const
{
    for (const auto& button : mButtons)
        if (button.load() != RELEASED)
            return true;
    return false;
}

void Mouse::updateToPressedUnchanged()
{
    for (auto& button : mButtons) {
        unsigned expected = JUST_PRESSED;
        button.compare_exchange_strong(expected, HELD);
    }
}

void Mouse::setPosition(int x, int y)
{
    mX = x;
    mY = y;
}

void Mouse::getPosition(int& x, int& y) const
{
    x = mX;
    y = mY;
}

void Mouse::setRelativeMovement(int dx, int dy)
{
    mRelativeX = dx;
    mRelativeY = dy;
}

void Mouse::getRelativeMovement(int& dx, int& dy) const
{
    dx = mRelativeX;
    dy = mRelativeY;
}
