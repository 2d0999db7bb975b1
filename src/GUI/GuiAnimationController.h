#pragma once

#include "GUI/GuiColorPalette.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace GUI {

// Carries out the changes of a widget's placement, colours and size. This one applies
// every change at once; subclasses may animate them.
class GuiAnimationController
{
public:
    virtual ~GuiAnimationController() = default;

    virtual void animateMove(glm::mat4& value, const glm::mat4& target) { value = target; }
    virtual void animateColorChange(GuiColorPalette& value, const GuiColorPalette& target) { value = target; }
    virtual void animateResize(glm::vec3& value, const glm::vec3& target) { value = target; }
};

} // namespace GUI
