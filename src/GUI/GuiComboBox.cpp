#include "GUI/GuiComboBox.h"

namespace GUI {

namespace {

// Used when a combo box is made without a controller.
class NoOptions : public ComboBoxDataControllerBase
{
public:
    std::vector<std::string> getStrings() override { return {}; }
    std::string getString(unsigned int) override { return {}; }
    unsigned int getSelectedIndex() override { return kNoSelection; }
    void setSelectedIndex(unsigned int) override {}
    unsigned int size() override { return 0; }
};

} // namespace

GuiComboBox::GuiComboBox(std::unique_ptr<ComboBoxDataControllerBase> controller, Direction direction,
                         const std::string& name, const std::shared_ptr<Font>& font)
    : GuiString(name, name + "Attrib", font),
      mController(controller ? std::move(controller) : std::make_unique<NoOptions>()), mDirection(direction)
{
    mSelectable = true;
    // Writes the setting's present value back once, so its observers see it.
    mSelectedIndex = mController->getSelectedIndex();
    applyAndShow();
}

GuiComboBox::~GuiComboBox() = default;

void GuiComboBox::onEnter()
{
    GuiObject::onEnter();
}

void GuiComboBox::onLeft()
{
    if (mDirection == eHorizontal)
        stepToPrevious();
    else
        selectNextLeft(this, this);
}

void GuiComboBox::onRight()
{
    if (mDirection == eHorizontal)
        stepToNext();
    else
        selectNextRight(this, this);
}

void GuiComboBox::onUp()
{
    if (mDirection == eVertical)
        stepToPrevious();
    else
        selectNextUp(this, this);
}

void GuiComboBox::onDown()
{
    if (mDirection == eVertical)
        stepToNext();
    else
        selectNextDown(this, this);
}

void GuiComboBox::stepToPrevious()
{
    const unsigned int count = mController->size();
    if (mSelectedIndex == kNoSelection || mSelectedIndex >= count)
        mSelectedIndex = count - 1; // the last option; stays "none" on an empty list
    else if (mSelectedIndex > 0)
        --mSelectedIndex;
    applyAndShow();
}

void GuiComboBox::stepToNext()
{
    const unsigned int count = mController->size();
    if (mSelectedIndex == kNoSelection || mSelectedIndex >= count)
        mSelectedIndex = 0;
    else if (mSelectedIndex < count - 1)
        ++mSelectedIndex;
    applyAndShow();
}

void GuiComboBox::applyAndShow()
{
    mController->setSelectedIndex(mSelectedIndex);
    // The selection always comes back from the controller: options that share a value
    // show the first of them.
    mSelectedIndex = mController->getSelectedIndex();
    const std::string text = mController->getString(mSelectedIndex);
    mAttribute->set(text);
    mListeners(text);
}

} // namespace GUI
