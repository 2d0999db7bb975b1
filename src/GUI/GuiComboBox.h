#pragma once

#include "GUI/ComboBoxDataControllerBase.h"
#include "GUI/GuiString.h"
#include "Settings/Signal.h"

#include <memory>
#include <string>

namespace GUI {

// A label that shows one option out of its controller's list and steps through the
// list with one pair of arrow keys; the other pair moves the focus. Every step selects
// the option in the controller (the option settings write their value attribute at
// once), reads the selection back and shows its label; at the ends of the list the
// step selects the same option again.
//
// A combo box whose value is none of the options is not stuck: the step to the next
// option selects the first one, the step to the previous option the last one.
class GuiComboBox : public GuiString
{
public:
    enum Direction {
        eVertical = 0,  // Up and Down step the value, Left and Right move the focus
        eHorizontal = 1 // Left and Right step the value, Up and Down move the focus
    };

    static constexpr unsigned int kNoSelection = ComboBoxDataControllerBase::kNoSelection;

    // The label's text attribute is the name followed by "Attrib". A null controller
    // offers no options; a null font takes the default font.
    GuiComboBox(std::unique_ptr<ComboBoxDataControllerBase> controller, Direction direction, const std::string& name,
                const std::shared_ptr<Font>& font = nullptr);
    ~GuiComboBox() override;

    // Fades to the highlighted palette (no instant red as plain labels do).
    void onEnter() override;
    void onLeft() override;
    void onRight() override;
    void onUp() override;
    void onDown() override;

    void stepToPrevious();
    void stepToNext();

    unsigned int mSelectedIndex = 0;
    std::unique_ptr<ComboBoxDataControllerBase> mController;
    Direction mDirection;
    // Called with the shown label after every step.
    Signals::Signal<std::string> mListeners;

private:
    void applyAndShow();
};

} // namespace GUI
