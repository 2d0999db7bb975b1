/*
 * Flattens a menu screen into one line of text and finds its focused widget, walking each element
 * depth-first in child order and skipping hidden subtrees.
 */
#include "GUI/GuiScreenText.h"

#include "Font/String.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"

namespace GUI {

namespace {

void append(const GuiObject* object, std::string& out)
{
    if (!object || !object->mVisible)
        return;
    if (const auto* panel = dynamic_cast<const GuiPanel*>(object)) {
        for (const auto& child : panel->mChildren)
            append(child.get(), out);
        return;
    }
    const auto* label = dynamic_cast<const GuiString*>(object);
    // Panels add only their children's texts; empty labels are left out unless focused, so a
    // focused empty field still shows as "> ".
    if (!label || !label->mString || (label->mString->mText.empty() && !label->mHighlighted))
        return;
    if (!out.empty())
        out += " | ";
    if (label->mHighlighted)
        out += "> ";
    // Newlines are written as a backslash and n, keeping the line single; a focused "Play"
    // followed by "Quit" gives "> Play | Quit".
    for (char c : label->mString->mText) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

const GuiObject* findFocus(const GuiObject* object)
{
    if (!object || !object->mVisible)
        return nullptr;
    if (const auto* panel = dynamic_cast<const GuiPanel*>(object)) {
        for (const auto& child : panel->mChildren)
            if (const GuiObject* found = findFocus(child.get()))
                return found;
        return nullptr;
    }
    // The panels' own flags are ignored; only a highlighted non-panel counts.
    return object->mHighlighted ? object : nullptr;
}

} // namespace

std::string GuiScreenText::describe(const GuiMenuScreen& screen)
{
    std::string out;
    for (const auto& element : screen.mElements)
        append(element.get(), out);
    return out;
}

const GuiObject* GuiScreenText::focus(const GuiMenuScreen& screen)
{
    for (const auto& element : screen.mElements)
        if (const GuiObject* found = findFocus(element.get()))
            return found;
    return nullptr;
}

} // namespace GUI
