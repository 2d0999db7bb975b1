#pragma once

#include "Kit/Scene/NURBSCurve.h"

#include <glm/glm.hpp>

class Entity;

// Moves one entity of the combo display along a path of camera-space
// positions and a uniform scale (x, y, z, scale) over a fixed time. The owner
// advances mTime and calls updateEntityMatrix; the entity is not owned.
class ComboAnimator
{
public:
    using Curve = Kit::Scene::NURBSCurve<4u>;

    ComboAnimator(Entity* entity, float duration);

    // Places the entity at the path point of mTime / mDuration: translation
    // by (x, y, z) times the uniform scale s, no rotation.
    void updateEntityMatrix();

    Entity* mEntity;
    float mTime = 0.0f;
    float mDuration;
    Curve mCurve;

protected:
    static Curve::ControlPoint point(const glm::vec3& position, float scale);
};
