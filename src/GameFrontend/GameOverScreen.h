#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace GUI {
class GuiMenuScreen;
class GuiPanel;
class GuiString;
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

    // Centres the panel in the part of the screen between `top` (at least a
    // margin of kScreenMargin) and `bottom` (fractions from the top: below
    // what stands at the screen's top, above where the ship is seen), so that
    // "GAME OVER" does not touch the window's edge and the name line does not
    // run into the ship; a panel taller than that room is scaled down as a
    // whole to fit. The room never ends above kMinimumRoom and is never less
    // than kSmallestRoom high: a ship seen higher up is rather overlapped
    // than the texts made tiny.
    void fitAbove(float bottom, float top = kScreenMargin);

    static constexpr float kMinimumRoom = 0.6f;
    static constexpr float kShipMargin = 0.02f;
    static constexpr float kScreenMargin = 0.04f;
    static constexpr float kSmallestRoom = 0.4f;

private:
    std::shared_ptr<GUI::GuiMenuScreen> mScreen;
    std::shared_ptr<GUI::GuiPanel> mPanel;
    // Every label with the scale it has at full size.
    std::vector<std::pair<GUI::GuiString*, float>> mLabels;
};
