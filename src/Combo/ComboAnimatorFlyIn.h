#pragma once

#include "Combo/ComboAnimator.h"

// A picked item's copy flies from where it was picked into its ring: it rises
// and swings far away from the camera on a random detour and shrinks from
// scale 1 to 0.35. Leaves and arrives with zero speed.
class ComboAnimatorFlyIn : public ComboAnimator
{
public:
    // Draws six rand() values for the two random mid points.
    ComboAnimatorFlyIn(Entity* entity, const glm::vec3& start, const glm::vec3& end, float duration);

    // The scale at the end of the flight.
    static constexpr float kEndScale = 0.35f;
};
