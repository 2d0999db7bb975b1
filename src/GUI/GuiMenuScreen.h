#pragma once

#include "GUI/GuiObject.h"

#include <memory>
#include <vector>

namespace GUI {

// One screen of top-level widgets. The state that shows it forwards the arrow keys and
// Enter; the screen hands them to the widget that holds the focus in its first element,
// and that widget's panels move the focus along their direction graphs. A screen
// without elements, or without a focused widget, ignores the keys.
//
// The screen also keeps a flat list of its selectable objects with a list-based way of
// moving the focus (wrapping at both ends), independent of the direction graphs.
class GuiMenuScreen
{
public:
    static constexpr unsigned int kNoSelection = static_cast<unsigned int>(-1);

    // Appends the element (null is ignored), rebuilds the list of selectable objects
    // and clears the list selection.
    void attachGuiElement(const std::shared_ptr<GuiObject>& element);
    void updateSelectableObjects();
    void updateLayout();

    // The widget that holds the focus in the first element, or null.
    GuiObject* getSelectedItem();

    void up();
    void down();
    void left();
    void right();
    void select();
    void backSpace();
    void enterChar(unsigned char c);

    // Step an index through the list of selectable objects, wrapping; nothing on an
    // empty list.
    void next(unsigned int& index) const;
    void prev(unsigned int& index) const;
    // Moves the list selection to entry `index` (kNoSelection for none); an index beyond
    // the list is ignored.
    void setSelectedIndex(unsigned int index);
    void selectNextItem();
    void selectPrevItem();

    std::vector<std::shared_ptr<GuiObject>> mElements;
    std::vector<GuiObject*> mSelectableObjects;
    unsigned int mSelectedIndex = kNoSelection;

private:
    void moveListSelection(unsigned int newIndex);
};

} // namespace GUI
