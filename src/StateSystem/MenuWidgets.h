#pragma once

#include "Settings/IFunctionBinding.h"

#include <memory>
#include <string>

namespace GUI {
class GuiButton;
class GuiComboBox;
class GuiLayout;
class GuiPanel;
class GuiString;
} // namespace GUI

// The building blocks of the main menu's screens. Every widget gets the normal
// text colour white; sizes, scales and spacings are in GUI units.
namespace MenuWidgets {

// A panel named "Panel" with that alignment, laid out by `layout`.
std::shared_ptr<GUI::GuiPanel> makePanel(int horizontal, int vertical, const std::shared_ptr<GUI::GuiLayout>& layout);

// A label showing the attribute `attributeName` (a fresh one of its own when empty),
// which takes the text, in the default font.
std::shared_ptr<GUI::GuiString> makeLabel(const std::string& text, const std::string& attributeName, float scale,
                                          int horizontal, int vertical);

// The same label, appended to the panel.
std::shared_ptr<GUI::GuiString> addLabel(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& text,
                                         const std::string& attributeName, float scale, int horizontal,
                                         int vertical);

// Scales a label down, keeping its text, so that it is at most `width` wide
// (a heading in the default font can be wider than the screen); a narrower
// label keeps its scale. Its panel is laid out again by the caller.
void fitWidth(GUI::GuiString& label, float width);

// Scales every text of the panel's tree down alike, keeping the texts, until
// the panel is at most `height` tall (the spacings do not shrink); a panel that
// fits is left as it is.
void fitHeight(GUI::GuiPanel& panel, float height);

// The margin a screen keeps clear at the window's edges, and the room a
// heading may take across the screen.
inline constexpr float kScreenMargin = 0.04f;
inline constexpr float kHeadingWidth = 1.0f - 2.0f * kScreenMargin;

} // namespace MenuWidgets

// A menu button (scale 0.05, left-aligned, vertically centred) with the caption,
// pressing it calls the handler; appended to the panel.
std::shared_ptr<GUI::GuiButton> addButton(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& caption,
                                          std::shared_ptr<Signals::IFunctionBinding<bool>> handler);

// One option row: the label "<caption>:" and a combo box over the setting `key`
// (left and right choose, red when focused), both appended to the panel, which
// owns them. T is float, int, bool or Resolution.
template <typename T>
GUI::GuiComboBox* addComboBox(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& caption,
                              const std::string& key);
