/*
 * Routes every button event and query through PressState, on one atomic per button that the
 * window's callbacks write and the main thread ages once a frame through updateToPressedUnchanged.
 * The setters ignore invalid codes, and every query answers false for them. The position and the
 * relative movement are plain fields, overwritten by each set call.
 */
#include "Mouse.h"

#include "PressState.h"

Mouse::Mouse()
{
    for (auto& button : mButtons)
        button.store(PressState::RELEASED);
}

bool Mouse::validButtonCode(eMouseButton button)
{
    // Casting to unsigned turns a negative code into a huge value, so a single comparison rejects
    // codes below 0 as well as those above 2.
    return static_cast<unsigned>(button) < BUTTON_COUNT;
}

void Mouse::setButtonPressed(eMouseButton button)
{
    if (validButtonCode(button))
        PressState::press(mButtons[button]);
}

void Mouse::setButtonReleased(eMouseButton button)
{
    if (validButtonCode(button))
        PressState::release(mButtons[button]);
}

bool Mouse::isButtonPressed(eMouseButton button) const
{
    return validButtonCode(button) && PressState::isPressed(mButtons[button].load());
}

bool Mouse::isButtonJustPressed(eMouseButton button) const
{
    return validButtonCode(button) && PressState::isJustPressed(mButtons[button].load());
}

bool Mouse::isButtonReleased(eMouseButton button) const
{
    return validButtonCode(button) && PressState::isReleased(mButtons[button].load());
}

bool Mouse::isSomeButtonPressed() const
{
    for (const auto& button : mButtons)
        if (PressState::isPressed(button.load()))
            return true;
    return false;
}

void Mouse::updateToPressedUnchanged()
{
    for (auto& button : mButtons)
        PressState::age(button);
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
