#pragma once

#include <array>
#include <atomic>

// The logical mouse buttons. Codes outside 0..2 are not buttons.
enum eMouseButton {
    MOUSE_LEFT = 0,
    MOUSE_MIDDLE = 1,
    MOUSE_RIGHT = 2
};

// The state of the three mouse buttons (released, just pressed, held), the last
// cursor position in window pixels and the movement recorded for the current
// frame. Written by the window's callbacks, aged once per frame by the state
// manager. A click that is over before the next frame still reads as just
// pressed for that frame (see PressState).
class Mouse
{
public:
    static constexpr unsigned BUTTON_COUNT = 3;

    Mouse();

    void setButtonPressed(eMouseButton button);
    void setButtonReleased(eMouseButton button);

    bool isButtonPressed(eMouseButton button) const;
    bool isButtonJustPressed(eMouseButton button) const;
    bool isButtonReleased(eMouseButton button) const;
    bool isSomeButtonPressed() const;

    // Every button that is held or just pressed becomes held; a button clicked
    // and let go in the frame becomes released.
    void updateToPressedUnchanged();

    static bool validButtonCode(eMouseButton button);

    void setPosition(int x, int y);
    void getPosition(int& x, int& y) const;
    void setRelativeMovement(int dx, int dy);
    void getRelativeMovement(int& dx, int& dy) const;

private:
    std::array<std::atomic<unsigned>, BUTTON_COUNT> mButtons;
    int mX = 0;
    int mY = 0;
    int mRelativeX = 0;
    int mRelativeY = 0;
};
