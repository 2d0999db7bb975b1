#pragma once

#include "Combo/ComboAnimator.h"

// At the end of a successful combo an entity of the display moves two units
// towards the viewer, then to the target, keeping its start scale, and
// shrinks to the end scale only near the end.
class ComboAnimatorSuccess : public ComboAnimator
{
public:
    // Starts from the entity's current position.
    ComboAnimatorSuccess(Entity* entity, const glm::vec3& target, float startScale, float endScale, float duration);
};
