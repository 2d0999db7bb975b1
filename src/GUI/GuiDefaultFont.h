#pragma once

#include <memory>

class Font;

namespace GUI {

// The font of labels built without one: the texture font "Optimus.ttf", loaded once
// and shared. A program or test without OpenGL sets a font of its own in its place.
class GuiDefaultFont
{
public:
    GuiDefaultFont() = delete;

    // The replacement when one is set, else the shared "Optimus.ttf" (null when it
    // cannot be loaded).
    static std::shared_ptr<Font> get();

    // Replaces the default font; null goes back to "Optimus.ttf".
    static void set(std::shared_ptr<Font> font);
};

} // namespace GUI
