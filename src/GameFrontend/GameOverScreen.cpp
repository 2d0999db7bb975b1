/*
 * Builds one centred panel of six labels in a flow layout, keeping each label together with its
 * full-size scale, and fits that panel into a band of the screen on request. fitAbove measures the
 * panel at full scale and shrinks every label by one common factor when the panel is too tall. It
 * then sets the panel's rectangle to the band and lays the panel out again.
 */
#include "GameFrontend/GameOverScreen.h"

#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "GameFrontend/HudLabel.h"
#include "Settings/AttributeManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

GameOverScreen::GameOverScreen() : mScreen(std::make_shared<GUI::GuiMenuScreen>())
{
    auto panel = std::make_shared<GUI::GuiPanel>("Panel");
    panel->setAlignment(1, 1);
    panel->setLayout(std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));

    const glm::vec4 white{1.0f};
    const auto add = [&](const HudLabel& label, const std::function<void(const std::string&)>& follow = {}) {
        mLabels.emplace_back(addHudLabel(*panel, label, follow), label.scale);
    };
    // The empty attribute name gives the title an attribute of its own.
    add({"GAME OVER", "", 0.1f, white, 1, 1});
    add({"Your score: ", "FinalScoreLabel", 0.075f, white, 1, 1});
    add({"0", "FinalScoreText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::uint64_t, std::string>("Score", target);
    });
    add({"0", "FinalPositionText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::uint64_t, std::string>("FinalPosition", target);
    });
    add({"Enter your name:", "FinalScoreNameLabel", 0.075f, white, 1, 1});
    add({"", "FinalScoreNameText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::string, std::string>("NameInput", target);
    });
    mPanel = panel;
    mScreen->attachGuiElement(panel);
}

void GameOverScreen::fitAbove(float bottom, float top)
{
    // Example: a bottom of 0.7 with the default top gives an end of clamp(0.68, 0.6, 0.96) = 0.68
    // and a top of 0.04, so the room is 0.64.
    const float end = std::clamp(bottom - kShipMargin, kMinimumRoom, 1.0f - kScreenMargin);
    top = std::clamp(top, kScreenMargin, end - kSmallestRoom);
    const float room = end - top;
    for (const auto& [label, scale] : mLabels)
        label->setScale(scale);
    mPanel->updateLayout();
    const float height = mPanel->mClientRect.height;
    if (height > room) {
        // The spacing between the lines does not shrink with the texts.
        const float spacing = 0.01f * float(mLabels.size());
        // Example: a room of 0.64 and a height of 0.8 with six labels (spacing 0.06) give (0.64 -
        // 0.06) / (0.8 - 0.06) ≈ 0.78. The max calls keep the factor at least 0 and the divisor
        // above 0.
        const float factor = std::max(room - spacing, 0.0f) / std::max(height - spacing, 1e-6f);
        for (const auto& [label, scale] : mLabels)
            label->setScale(scale * factor);
    }
    // The panel spans the whole band and is laid out again, so its centring uses the final scales.
    mPanel->mRect = {0.0f, top, 1.0f, room};
    mPanel->updateLayout();
}
