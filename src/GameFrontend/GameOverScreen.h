#pragma once

#include <memory>

namespace GUI {
class GuiMenuScreen;
} // namespace GUI

// The screen of a finished run: "GAME OVER", the final score, the position in
// the online table ("FinalPositionText", written by the online highscore
// client) and the name being entered ("NameInput"), stacked in one centred
// panel. It has no focusable widget.
class GameOverScreen
{
public:
    GameOverScreen();

    const std::shared_ptr<GUI::GuiMenuScreen>& screen() const { return mScreen; }

private:
    std::shared_ptr<GUI::GuiMenuScreen> mScreen;
};
