/*
 * Routes a screen's keys to the focused widget of its first element, and keeps a flat list of the
 * selectable objects of all elements, each panel before its children, for list-based focus moves.
 * attachGuiElement rebuilds that list. next and prev step an index with wrapping, and
 * setSelectedIndex and moveListSelection make the leave and enter calls. The two ways of moving
 * the focus meet only in the widgets' highlight flags, which getSelectedObject goes by.
 */
#include "GUI/GuiMenuScreen.h"

namespace GUI {

void GuiMenuScreen::attachGuiElement(const std::shared_ptr<GuiObject>& element)
{
    if (!element)
        return;
    mElements.push_back(element);
    updateSelectableObjects();
}

void GuiMenuScreen::updateSelectableObjects()
{
    // The list is rebuilt from scratch, so the old index may name a different object and is
    // cleared.
    mSelectableObjects.clear();
    for (const auto& element : mElements)
        element->addSelectableObjects(mSelectableObjects);
    mSelectedIndex = kNoSelection;
}

void GuiMenuScreen::updateLayout()
{
    for (const auto& element : mElements)
        element->updateLayout();
}

GuiObject* GuiMenuScreen::getSelectedItem()
{
    // Only the first element is asked, so focus held inside a later element never receives the
    // keys.
    return mElements.empty() ? nullptr : mElements.front()->getSelectedObject();
}

void GuiMenuScreen::up()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onUp();
}

void GuiMenuScreen::down()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onDown();
}

void GuiMenuScreen::left()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onLeft();
}

void GuiMenuScreen::right()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onRight();
}

void GuiMenuScreen::select()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onSelect();
}

void GuiMenuScreen::backSpace()
{
    if (GuiObject* focused = getSelectedItem())
        focused->onBackSpace();
}

void GuiMenuScreen::enterChar(unsigned char c)
{
    if (GuiObject* focused = getSelectedItem())
        focused->onChar(static_cast<char>(c));
}

void GuiMenuScreen::next(unsigned int& index) const
{
    // kNoSelection plus one wraps to 0 in unsigned arithmetic, so stepping forward from no
    // selection lands on entry 0.
    const auto count = static_cast<unsigned int>(mSelectableObjects.size());
    if (count != 0)
        index = (index + 1) % count;
}

void GuiMenuScreen::prev(unsigned int& index) const
{
    const auto count = static_cast<unsigned int>(mSelectableObjects.size());
    // Entry 0, kNoSelection or any index past the end wraps to the last entry: with 3 entries, 0
    // gives 2 and 2 gives 1.
    if (count != 0)
        index = (index > 0 && index < count ? index : count) - 1;
}

void GuiMenuScreen::setSelectedIndex(unsigned int index)
{
    if (index != kNoSelection && index >= mSelectableObjects.size())
        return;
    if (mSelectedIndex != kNoSelection && mSelectedIndex < mSelectableObjects.size()) {
        GuiObject* old = mSelectableObjects[mSelectedIndex];
        old->onLeave();
        // The flags are written after onLeave and onEnter, so they hold even for overrides that do
        // not set them.
        old->mHighlighted = false;
    }
    mSelectedIndex = index;
    if (index != kNoSelection) {
        GuiObject* chosen = mSelectableObjects[index];
        chosen->onEnter();
        chosen->mHighlighted = true;
    }
}

void GuiMenuScreen::selectNextItem()
{
    if (mSelectableObjects.empty())
        return;
    // Without a valid selection the step starts from entry 0, so the first press lands on entry 1
    // (or the last entry going back) and entry 0 gets an onLeave call.
    if (mSelectedIndex == kNoSelection || mSelectedIndex >= mSelectableObjects.size())
        mSelectedIndex = 0;
    unsigned int newIndex = mSelectedIndex;
    next(newIndex);
    moveListSelection(newIndex);
}

void GuiMenuScreen::selectPrevItem()
{
    if (mSelectableObjects.empty())
        return;
    if (mSelectedIndex == kNoSelection || mSelectedIndex >= mSelectableObjects.size())
        mSelectedIndex = 0;
    unsigned int newIndex = mSelectedIndex;
    prev(newIndex);
    moveListSelection(newIndex);
}

void GuiMenuScreen::moveListSelection(unsigned int newIndex)
{
    // Both indices must name entries; with a single entry, old and new are the same object, which
    // leaves, enters again and ends highlighted.
    GuiObject* old = mSelectableObjects[mSelectedIndex];
    old->onLeave();
    mSelectedIndex = newIndex;
    old->mHighlighted = false;
    GuiObject* chosen = mSelectableObjects[newIndex];
    chosen->onEnter();
    chosen->mHighlighted = true;
}

} // namespace GUI
