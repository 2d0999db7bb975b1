#include "GameFrontend/GameOverScreen.h"

#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GameFrontend/HudLabel.h"
#include "Settings/AttributeManager.h"

#include <cstdint>
#include <string>

GameOverScreen::GameOverScreen() : mScreen(std::make_shared<GUI::GuiMenuScreen>())
{
    auto panel = std::make_shared<GUI::GuiPanel>("Panel");
    panel->setAlignment(1, 1);
    panel->setLayout(std::make_shared<GUI::GuiFlowLayout>(1, 0.01f));

    const glm::vec4 white{1.0f};
    addHudLabel(*panel, {"GAME OVER", "", 0.1f, white, 1, 1});
    addHudLabel(*panel, {"Your score: ", "FinalScoreLabel", 0.075f, white, 1, 1});
    addHudLabel(*panel, {"0", "FinalScoreText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::uint64_t, std::string>("Score", target);
    });
    addHudLabel(*panel, {"0", "FinalPositionText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::uint64_t, std::string>("FinalPosition", target);
    });
    addHudLabel(*panel, {"Enter your name:", "FinalScoreNameLabel", 0.075f, white, 1, 1});
    addHudLabel(*panel, {"", "FinalScoreNameText", 0.075f, white, 1, 1}, [](const std::string& target) {
        AttributeManager::connect<std::string, std::string>("NameInput", target);
    });
    mScreen->attachGuiElement(panel);
}
