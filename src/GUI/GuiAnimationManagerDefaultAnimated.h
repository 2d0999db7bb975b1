#pragma once

#include "GUI/GuiAnimationController.h"

#include <memory>

namespace GUI {

// The controller every widget starts with: moves and resizes happen at once, colour
// changes fade over 500 ms with a sine ease, driven by the kit's animation manager once
// per frame. A new fade never cancels a running one; the newest writes last.
//
// The fades write the widget's palette through a plain pointer, so they end with the
// controller: once it is gone (its widget destroyed) they stop writing and are dropped
// at the next frame.
class GuiAnimationManagerDefaultAnimated : public GuiAnimationController
{
public:
    static constexpr unsigned int kColorFadeMilliseconds = 500;

    void animateColorChange(GuiColorPalette& value, const GuiColorPalette& target) override;

private:
    std::shared_ptr<char> mAlive = std::make_shared<char>(0);
};

} // namespace GUI
