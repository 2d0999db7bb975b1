/*
 * Poses an entity from a four-component curve (x, y, z, scale) sampled at the fraction of the
 * animation's time that has passed.
 */
#include "Combo/ComboAnimator.h"

#include "World/Entity.h"

ComboAnimator::ComboAnimator(Entity* entity, float duration) : mEntity(entity), mDuration(duration) {}

void ComboAnimator::updateEntityMatrix()
{
    if (!mEntity)
        return;
    const Curve::Point p = mCurve.sampleAt(mTime / mDuration);
    // A diagonal matrix of the scale; column 3 then takes the translation.
    glm::mat4 matrix(p[3]);
    matrix[3] = glm::vec4(p[0], p[1], p[2], 1.0f);
    mEntity->setMatrix(matrix);
}

ComboAnimator::Curve::ControlPoint ComboAnimator::point(const glm::vec3& position, float scale)
{
    return Curve::ControlPoint({position.x, position.y, position.z, scale});
}
