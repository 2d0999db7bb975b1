#pragma once

#include <chrono>
#include <string>

namespace GUI {

class GuiMenuScreen;
class GuiObject;

// Writes what the shown screen says (GuiScreenText) to the debug channel as
// "GUI screen: <texts>": at once when another screen is shown or the focus
// moves, and when other texts of the same screen change, at most once a second;
// the last change is written once its second is over. A HUD whose score changes every frame thus
// writes a line a second, and the line that stands last is always the screen as
// it is now (give or take a second).
class GuiScreenReport
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kQuietTime{1000};

    // Called once a frame with the screen drawn. Returns whether a line was
    // written.
    bool frame(const GuiMenuScreen& screen, Clock::time_point now);

private:
    const GuiMenuScreen* mScreen = nullptr;
    const GuiObject* mFocus = nullptr;
    std::string mWritten;
    Clock::time_point mWrittenAt;
};

} // namespace GUI
