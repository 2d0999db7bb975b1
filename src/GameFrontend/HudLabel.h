#pragma once

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>

namespace GUI {
class GuiPanel;
class GuiString;
} // namespace GUI

// One label of the HUD or the game-over screen: its initial text, its text
// attribute, scale, colour and alignment in its cell.
struct HudLabel
{
    std::string text;
    std::string attribute;
    float scale = 1.0f;
    glm::vec4 color{1.0f};
    int horizontal = 0;
    int vertical = 0;
    // The centre message gets its colour every frame instead.
    bool setColor = true;
};

// Sets a label up as both screens do: created in the default font, its
// attribute made to follow its source (`follow`, given the label's attribute
// name, when it has one), scaled, coloured, aligned and added to the panel,
// which owns it. The label is returned for callers that keep a handle.
GUI::GuiString* addHudLabel(GUI::GuiPanel& panel, const HudLabel& label,
                            const std::function<void(const std::string&)>& follow = {});

// A panel named "Panel" laid out as a grid of `columns` with spacing 0.01 and
// aligned in its cell. With a size it keeps that size, otherwise it fits its
// content.
std::shared_ptr<GUI::GuiPanel> makeHudPanel(int horizontal, int vertical, unsigned int columns, float width = 0.0f,
                                            float height = 0.0f);
