/*
 * Throttles the screen's text to the debug log: a new screen or focus is written at once, and
 * other changes at most once per kQuietTime.
 */
#include "GUI/GuiScreenReport.h"

#include "GUI/GuiScreenText.h"
#include "Kit/Utils/Log.h"

namespace GUI {

bool GuiScreenReport::frame(const GuiMenuScreen& screen, Clock::time_point now)
{
    std::string text = GuiScreenText::describe(screen);
    const GuiObject* focus = GuiScreenText::focus(screen);
    // The screen and the focus are compared by address.
    const bool atOnce = &screen != mScreen || focus != mFocus;
    if (!atOnce && (text == mWritten || now - mWrittenAt < kQuietTime))
        return false;
    Kit::Utils::debug() << "GUI screen: " << text << std::endl;
    mScreen = &screen;
    mFocus = focus;
    mWritten = std::move(text);
    mWrittenAt = now;
    return true;
}

} // namespace GUI
