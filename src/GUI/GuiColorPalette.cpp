/*
 * Component-wise arithmetic on all three colours, enough for a linear blend of whole palettes: a +
 * (b - a) * 0.5 gives the midpoint of every channel.
 */
#include "GUI/GuiColorPalette.h"

namespace GUI {

GuiColorPalette operator+(const GuiColorPalette& a, const GuiColorPalette& b)
{
    return {a.foreground + b.foreground, a.background + b.background, a.third + b.third};
}

GuiColorPalette operator-(const GuiColorPalette& a, const GuiColorPalette& b)
{
    return {a.foreground - b.foreground, a.background - b.background, a.third - b.third};
}

GuiColorPalette operator*(const GuiColorPalette& palette, float factor)
{
    return {palette.foreground * factor, palette.background * factor, palette.third * factor};
}

} // namespace GUI
