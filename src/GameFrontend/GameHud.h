#pragma once

#include <memory>

namespace GUI {
class GuiMenuScreen;
class GuiPanel;
class GuiString;
} // namespace GUI

// The screen laid over the race: score, speed, lives, missiles, the score
// multiplier, a message in the middle and, in debug mode, the frame rate.
// Every value label follows the attribute the Player publishes ("Score",
// "Speed", "Lives", "Missiles", "ScoreMultiplierPercentage", "FPS"), so the
// HUD writes no numbers itself; only the centre message fades.
class GameHud
{
public:
    // With `debug` the frame-rate panel is built too (first element, top right).
    explicit GameHud(bool debug);

    const std::shared_ptr<GUI::GuiMenuScreen>& screen() const { return mScreen; }
    GUI::GuiString* centerMessageText() const { return mCenterMessageText; }

    // Lays the screen out again. The multiplier's labels stay above
    // `containersTop` (screen fraction from the top), where the colour
    // containers stand, and its panel keeps at least its width of 0.15 but
    // grows to hold them: the labels at the panel's top would otherwise sit
    // on the containers, and a wide number would push the "%" off the screen.
    void updateLayout(float containersTop);

    // One frame of the centre message: the timer runs down by dt, the text is
    // shown with alpha min(t², 1) and is cleared once the timer is below 0.
    void fadeCenterMessage(float& timer, float dt);

private:
    std::shared_ptr<GUI::GuiMenuScreen> mScreen;
    GUI::GuiString* mCenterMessageText = nullptr;
    std::shared_ptr<GUI::GuiPanel> mMultiplierPanel;
};
