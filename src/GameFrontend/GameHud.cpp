/*
 * Builds the in-race HUD as panels of labels and attaches the panels to one menu screen. Each
 * value label is connected to its source attribute, either through follows or through a custom
 * converter. updateLayout lays the screen out first, then resizes and moves the multiplier panel
 * according to its measured content. fadeCenterMessage drives the centre label's alpha from a
 * timer the caller owns, and empties the centre message attribute once the timer has run out.
 */
#include "GameFrontend/GameHud.h"

#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiLayout.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "GameFrontend/HudLabel.h"
#include "Settings/AttributeManager.h"
#include "Settings/CustomAttributeConnection.h"
#include "Settings/PlusConverter.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The label's attribute follows the source attribute of value type S.
template <typename S>
std::function<void(const std::string&)> follows(const std::string& source)
{
    // The returned function takes the label's attribute name and connects the source attribute to
    // it, converted from S to text.
    return [source](const std::string& target) { AttributeManager::connect<S, std::string>(source, target); };
}

const glm::vec4 kWhite{1.0f};
const glm::vec4 kLivesGreen{0.5f, 1.0f, 0.5f, 1.0f};
constexpr float kMultiplierWidth = 0.15f;
constexpr float kMultiplierHeight = 0.2f;
// Between the multiplier's labels and the containers below them.
constexpr float kContainerMargin = 0.01f;

} // namespace

GameHud::GameHud(bool debug) : mScreen(std::make_shared<GUI::GuiMenuScreen>())
{
    auto topLeft = makeHudPanel(0, 0, 1);
    auto scorePanel = makeHudPanel(0, 1, 4, 0.35f, 0.08f);
    auto speedPanel = makeHudPanel(0, 1, 2, 0.35f, 0.2f);
    auto bottomRight = makeHudPanel(2, 2, 2, kMultiplierWidth, kMultiplierHeight);
    // Kept so that updateLayout can resize and move this panel after every layout.
    mMultiplierPanel = bottomRight;

    if (debug) {
        auto fpsPanel = makeHudPanel(2, 0, 2);
        addHudLabel(*fpsPanel, {"0", "FPSText", 0.03f, kWhite, 2, 1}, follows<int>("FPS"));
        addHudLabel(*fpsPanel, {" FPS ", "FPSLabel", 0.03f, kWhite, 2, 1});
        mScreen->attachGuiElement(fpsPanel);
    }

    addHudLabel(*scorePanel, {" Score: ", "ScoreLabel", 0.05f, kWhite, 0, 1});
    addHudLabel(*scorePanel, {"0", "ScoreText", 0.05f, kWhite, 0, 1}, follows<std::uint64_t>("Score"));
    topLeft->addChild(scorePanel);

    addHudLabel(*bottomRight, {"100", "ScoreMultiplier", 0.05f, kWhite, 1, 1},
                follows<unsigned int>("ScoreMultiplierPercentage"));
    addHudLabel(*bottomRight, {"%", "ScoreLabel3", 0.05f, kWhite, 0, 1});

    addHudLabel(*speedPanel, {"  Speed: ", "SpeedLabel", 0.04f, kWhite, 0, 1});
    addHudLabel(*speedPanel, {"0", "SpeedText", 0.04f, kWhite, 0, 1}, follows<float>("Speed"));
    topLeft->addChild(speedPanel);

    auto bottomLeft = makeHudPanel(0, 2, 1);
    auto livesPanel = makeHudPanel(0, 2, 2, 0.35f, 0.2f);
    addHudLabel(*livesPanel, {" Lives: ", "LivesLabel", 0.04f, kWhite, 0, 2});
    // The plus signs stop at PlusConverter::kMaxPluses: a script may set any count.
    addHudLabel(*livesPanel, {"0", "LivesText", 0.04f, kLivesGreen, 0, 2}, [](const std::string& target) {
        AttributeManager::connect<unsigned int, std::string,
                                  CustomAttributeConnection<unsigned int, std::string, PlusConverter>>("Lives", target);
    });
    addHudLabel(*livesPanel, {" Missiles: ", "MissilesLabel", 0.04f, kWhite, 0, 2});
    addHudLabel(*livesPanel, {"0", "MissilesText", 0.04f, kWhite, 0, 2}, follows<int>("Missiles"));
    bottomLeft->addChild(livesPanel);

    auto centre = makeHudPanel(1, 1, 2);
    HudLabel message{"0", "CenterMessageText", 0.1f, kWhite, 1, 1};
    message.setColor = false;
    // The pointer is kept so that fadeCenterMessage can set this label's colour on every frame.
    mCenterMessageText = addHudLabel(*centre, message, follows<std::string>("CenterMessage"));

    mScreen->attachGuiElement(centre);
    mScreen->attachGuiElement(topLeft);
    mScreen->attachGuiElement(bottomLeft);
    mScreen->attachGuiElement(bottomRight);
}

void GameHud::updateLayout(float containersTop)
{
    // The screen is laid out first, so that the labels are measured before the panel's content
    // size is read.
    mScreen->updateLayout();
    GUI::GuiPanel& panel = *mMultiplierPanel;
    const glm::vec2 content = panel.mLayout->size(panel, panel.mChildren);
    panel.mClientRect.width = std::max(kMultiplierWidth, content.x);
    // The labels are stacked from the panel's top: its cell ends so far below
    // the containers' top that their row ends just above it.
    const float cellBottom = containersTop - kContainerMargin + panel.mClientRect.height - content.y;
    // The clamp keeps the cell at least as tall as the panel and within the screen.
    panel.mRect = {0.0f, 0.0f, 1.0f, std::clamp(cellBottom, panel.mClientRect.height, 1.0f)};
    panel.updateLayout();
}

void GameHud::fadeCenterMessage(float& timer, float dt)
{
    timer -= dt;
    const float t = timer;
    // Example: a timer of 0.5 gives an alpha of 0.25; at 1 or more the text is fully opaque.
    const float alpha = std::min(t * t, 1.0f);
    mCenterMessageText->setColor({1.0f, 1.0f, 1.0f, alpha});
    // Once the timer is below zero, the message attribute is emptied on every call, since the
    // timer keeps running down.
    if (t < 0.0f)
        AttributeManager::get<std::string>("CenterMessage")->set(std::string());
}
