#pragma once

#include "Combo/ComboAnimator.h"

// An entity flies from its position to a column at x = -7 with one height per
// colour code and vanishes there. Nothing in the game uses it yet.
class ComboAnimatorFlyOut : public ComboAnimator
{
public:
    ComboAnimatorFlyOut(Entity* entity, const glm::vec3& position, float duration);
};
