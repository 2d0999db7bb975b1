#include "GUI/GuiButton.h"

namespace GUI {

GuiButton::GuiButton(const std::string& caption, const std::shared_ptr<Font>& font) : GuiString(caption, "", font)
{
    mSelectable = true;
}

void GuiButton::addCallback(std::shared_ptr<Signals::IFunctionBinding<bool>> callback)
{
    mCallbacks.connect(std::move(callback));
}

void GuiButton::onSelect()
{
    if (mToggle)
        mState = !mState;
    // A copy: a callback may flip the state of a toggling button again.
    const bool state = mState;
    mCallbacks(state);
}

} // namespace GUI
