#pragma once

#include <glm/vec4.hpp>

namespace GUI {

// The colours of a widget: text and bars (foreground), the fill behind it (background)
// and a third one that is animated with the others but not drawn. The highlight fade
// animates the palette as one value, component by component.
struct GuiColorPalette
{
    glm::vec4 foreground{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 background{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 third{1.0f, 1.0f, 1.0f, 1.0f};

    bool operator==(const GuiColorPalette&) const = default;
};

GuiColorPalette operator+(const GuiColorPalette& a, const GuiColorPalette& b);
GuiColorPalette operator-(const GuiColorPalette& a, const GuiColorPalette& b);
GuiColorPalette operator*(const GuiColorPalette& palette, float factor);

} // namespace GUI
