/*
 * Builds the main menu's widgets (panels, labels, buttons and option rows) and shrinks text to
 * fit. Each widget is aligned through place() before it is appended to a panel. fitWidth measures
 * one label, while fitHeight gathers every text of a panel's tree and scales them all by the same
 * factor over up to four layout passes. The functions outside the namespace attach a button
 * callback or a typed option controller. addComboBox is instantiated here only for float, int,
 * bool and Resolution, so another T does not link.
 */
#include "StateSystem/MenuWidgets.h"

#include "GUI/ComboBoxOptionDataController.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiComboBox.h"
#include "GUI/GuiLayout.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Settings/Resolution.h"

#include <vector>

namespace {

const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// Sets both alignments before updateLayout so the widget's rectangle already reflects them when a
// panel takes it.
void place(GUI::GuiObject& widget, int horizontal, int vertical)
{
    widget.mHorizontalAlignment = horizontal;
    widget.mVerticalAlignment = vertical;
    widget.updateLayout();
}

// Every text in the panel's tree.
void collectTexts(GUI::GuiPanel& panel, std::vector<GUI::GuiString*>& texts)
{
    // A GuiString is taken before the panel test. Children that are neither a GuiString nor a
    // GuiPanel are skipped, so fitHeight leaves their scales as they are.
    for (const auto& child : panel.mChildren) {
        if (auto* text = dynamic_cast<GUI::GuiString*>(child.get()))
            texts.push_back(text);
        else if (auto* inner = dynamic_cast<GUI::GuiPanel*>(child.get()))
            collectTexts(*inner, texts);
    }
}

} // namespace

namespace MenuWidgets {

std::shared_ptr<GUI::GuiPanel> makePanel(int horizontal, int vertical, const std::shared_ptr<GUI::GuiLayout>& layout)
{
    auto panel = std::make_shared<GUI::GuiPanel>("Panel");
    place(*panel, horizontal, vertical);
    panel->setLayout(layout);
    return panel;
}

std::shared_ptr<GUI::GuiString> makeLabel(const std::string& text, const std::string& attributeName, float scale,
                                          int horizontal, int vertical)
{
    auto label = std::make_shared<GUI::GuiString>(text, attributeName, nullptr);
    label->mScale = scale;
    label->setNormalForegroundColor(kWhite);
    place(*label, horizontal, vertical);
    return label;
}

std::shared_ptr<GUI::GuiString> addLabel(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& text,
                                         const std::string& attributeName, float scale, int horizontal, int vertical)
{
    auto label = makeLabel(text, attributeName, scale, horizontal, vertical);
    panel->addChild(label);
    return label;
}

void fitWidth(GUI::GuiString& label, float width)
{
    // The size is refreshed first so mClientRect.width matches the current scale. For example, a
    // label 1.2 wide at scale 0.05 with width 0.92 becomes 0.05 * 0.92 / 1.2, about 0.0383.
    label.updateSize();
    const float current = label.mClientRect.width;
    // The positive check keeps a zero-width label out of the division.
    if (current > width && current > 0.0f)
        label.setScale(label.mScale * width / current);
}

void fitHeight(GUI::GuiPanel& panel, float height)
{
    std::vector<GUI::GuiString*> texts;
    collectTexts(panel, texts);
    // The spacings keep their size, so a step shrinks the panel a little less
    // than the texts: a few steps come close enough.
    for (int step = 0; step < 4; ++step) {
        panel.updateLayout();
        const float current = panel.mClientRect.height;
        // This also stops on an empty panel. For example, at height 1.0 and panel 1.25 the factor
        // is 0.8; the fixed spacings leave the panel slightly taller than 1.0, so the next step
        // shrinks again.
        if (current <= height || current <= 0.0f)
            return;
        const float factor = height / current;
        for (GUI::GuiString* text : texts)
            text->setScale(text->mScale * factor);
    }
    // After the fourth step the layout is redone so the rectangle matches the last scales, even if
    // the panel still overflows.
    panel.updateLayout();
}

} // namespace MenuWidgets

std::shared_ptr<GUI::GuiButton> addButton(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& caption,
                                          std::shared_ptr<Signals::IFunctionBinding<bool>> handler)
{
    auto button = std::make_shared<GUI::GuiButton>(caption);
    button->mToggle = false;
    button->mState = true;
    button->mSelectable = true;
    button->addCallback(std::move(handler));
    button->mScale = 0.05f;
    button->setNormalForegroundColor(kWhite);
    place(*button, 0, 1);
    panel->addChild(button);
    return button;
}

template <typename T>
GUI::GuiComboBox* addComboBox(const std::shared_ptr<GUI::GuiPanel>& panel, const std::string& caption,
                              const std::string& key)
{
    // The label's attribute is named caption + "Label" and the box caption + "Box". The returned
    // raw pointer stays valid only while the panel keeps the box as a child.
    MenuWidgets::addLabel(panel, caption + ":", caption + "Label", 0.03f, 0, 1);
    auto comboBox = std::make_shared<GUI::GuiComboBox>(std::make_unique<GUI::ComboBoxOptionDataController<T>>(key),
                                                       GUI::GuiComboBox::eHorizontal, caption + "Box");
    comboBox->mScale = 0.03f;
    comboBox->setNormalForegroundColor(kWhite);
    comboBox->setHighlightedForegroundColor(kRed);
    place(*comboBox, 0, 1);
    panel->addChild(comboBox);
    return comboBox.get();
}

template GUI::GuiComboBox* addComboBox<float>(const std::shared_ptr<GUI::GuiPanel>&, const std::string&,
                                              const std::string&);
template GUI::GuiComboBox* addComboBox<int>(const std::shared_ptr<GUI::GuiPanel>&, const std::string&,
                                            const std::string&);
template GUI::GuiComboBox* addComboBox<bool>(const std::shared_ptr<GUI::GuiPanel>&, const std::string&,
                                             const std::string&);
template GUI::GuiComboBox* addComboBox<Resolution>(const std::shared_ptr<GUI::GuiPanel>&, const std::string&,
                                                   const std::string&);
