/*
 * Builds a quadratic curve from the entity's position, two units along z, to a colour-dependent
 * column, shrinking to scale 0 at the last point.
 */
#include "Combo/ComboAnimatorFlyOut.h"

#include "World/Entity.h"
#include "World/EntityType.h"

#include <vector>

ComboAnimatorFlyOut::ComboAnimatorFlyOut(Entity* entity, const glm::vec3& position, float duration)
    : ComboAnimator(entity, duration)
{
    const EntityType* type = entity ? entity->getEntityType() : nullptr;
    const double colorCode = type ? type->getColor() : 0;
    // Example: colour code 2 gives height 3; a null entity or type uses code 0, height 4.
    const float h = static_cast<float>(4.0 - 0.5 * colorCode);
    const glm::vec3 column(-7.0f, h, -8.0f);
    mCurve = Curve(std::vector<Curve::ControlPoint>{point(position, 0.5f), point(position + glm::vec3(0.0f, 0.0f, 2.0f), 0.5f),
                                                    point(column, 0.5f), point(column, 0.0f)},
                   2);
}
