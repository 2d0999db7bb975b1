#pragma once

#include <string>

namespace GUI {

class GuiMenuScreen;
class GuiObject;

// The texts a screen shows, as a player reads them: every visible label, button
// and combo box in drawing order, separated by " | ", the one with the focus
// marked by a leading "> ". Hidden widgets, everything inside a hidden panel and
// empty texts without the focus are left out; a line end inside a text is
// written as "\n".
class GuiScreenText
{
public:
    static std::string describe(const GuiMenuScreen& screen);
    // The visible widget that holds the focus, or null.
    static const GuiObject* focus(const GuiMenuScreen& screen);
};

} // namespace GUI
