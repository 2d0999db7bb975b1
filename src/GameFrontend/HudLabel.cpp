/*
 * Builds labels and panels for the HUD and the game-over screen. makeHudPanel gives the grid-laid
 * container, and addHudLabel fills it one string at a time.
 */
#include "GameFrontend/HudLabel.h"

#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"

GUI::GuiString* addHudLabel(GUI::GuiPanel& panel, const HudLabel& label,
                            const std::function<void(const std::string&)>& follow)
{
    auto string = std::make_shared<GUI::GuiString>(label.text, label.attribute, nullptr);
    // follow runs only when the caller passed one, and before any styling. It receives the name of
    // the string's attribute, which is dereferenced here, so every label built this way needs an
    // attribute.
    if (follow)
        follow(string->mAttribute->name);
    string->setScale(label.scale);
    if (label.setColor)
        string->setColor(label.color);
    string->setAlignment(label.horizontal, label.vertical);
    panel.addChild(string);
    // The raw pointer is usable only while the panel still holds the string as its child.
    return string.get();
}

std::shared_ptr<GUI::GuiPanel> makeHudPanel(int horizontal, int vertical, unsigned int columns, float width,
                                            float height)
{
    auto panel = std::make_shared<GUI::GuiPanel>("Panel");
    // One positive dimension is enough to switch to a fixed size. For example, width 0.3 and
    // height 0 give a 0.3 by 0 box.
    if (width > 0.0f || height > 0.0f) {
        panel->setSizeMode(0);
        panel->setSize({0.0f, 0.0f, width, height});
    }
    panel->setAlignment(horizontal, vertical);
    panel->setLayout(std::make_shared<GUI::GuiFlowGridLayout>(columns, 0.01f));
    return panel;
}
