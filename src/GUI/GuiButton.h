#pragma once

#include "GUI/GuiString.h"
#include "Settings/Signal.h"

#include <memory>
#include <string>

namespace GUI {

// A label that can be pressed: Enter on the focused button (or onSelect directly)
// calls its callbacks, in the order they were added, with the button's state. A
// toggling button flips its state before each call. The caption has a text attribute
// of its own.
class GuiButton : public GuiString
{
public:
    // A null font takes the default font.
    explicit GuiButton(const std::string& caption, const std::shared_ptr<Font>& font = nullptr);

    // Appends a callback; one added twice runs twice.
    void addCallback(std::shared_ptr<Signals::IFunctionBinding<bool>> callback);

    void onSelect() override;

    bool mToggle = false;
    bool mState = true;
    Signals::Signal<bool> mCallbacks;
};

} // namespace GUI
