#pragma once

#include "GUI/GuiObject.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Settings/Attribute.h"

#include <memory>
#include <string>
#include <vector>

// The label of that attribute anywhere below the elements of a screen, or null.
inline GUI::GuiString* findLabel(const std::vector<std::shared_ptr<GUI::GuiObject>>& objects,
                                 const std::string& attribute)
{
    for (const auto& object : objects) {
        if (auto* label = dynamic_cast<GUI::GuiString*>(object.get()))
            if (label->mAttribute->name == attribute)
                return label;
        if (auto* panel = dynamic_cast<GUI::GuiPanel*>(object.get())) {
            std::vector<std::shared_ptr<GUI::GuiObject>> children(panel->mChildren.begin(), panel->mChildren.end());
            if (auto* found = findLabel(children, attribute))
                return found;
        }
    }
    return nullptr;
}
