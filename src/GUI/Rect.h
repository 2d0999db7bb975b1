#pragma once

namespace GUI {

// A rectangle in GUI units: the screen is the unit square, x to the right, y downwards,
// (0, 0) at the top left.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace GUI
