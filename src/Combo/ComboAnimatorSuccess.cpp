/*
 * Builds a quadratic path from the entity's current position, two units along z, to the target,
 * which appears twice at the start scale before a last point at the end scale.
 */
#include "Combo/ComboAnimatorSuccess.h"

#include "Kit/Utils/Log.h"
#include "World/Entity.h"

#include <vector>

ComboAnimatorSuccess::ComboAnimatorSuccess(Entity* entity, const glm::vec3& target, float startScale, float endScale,
                                           float duration)
    : ComboAnimator(entity, duration)
{
    // A null entity starts from the origin and logs nothing.
    const glm::vec3 p = entity ? entity->getPositionVector() : glm::vec3(0.0f);
    if (entity) {
        const glm::vec3 scale = entity->getScale();
        // Logs the entity's scale on the debug channel; the curve does not use it.
        Kit::Utils::debug() << "scale.x " << static_cast<double>(scale.x) << "  scale.y " << static_cast<double>(scale.y)
                            << "  scale.z " << static_cast<double>(scale.z) << std::endl;
    }
    mCurve = Curve(std::vector<Curve::ControlPoint>{point(p, startScale), point(p + glm::vec3(0.0f, 0.0f, 2.0f), startScale),
                                                    point(target, startScale), point(target, startScale),
                                                    point(target, endScale)},
                   2);
}
