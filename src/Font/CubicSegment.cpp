/*
 * Evaluates the cubic Bernstein form, which the inherited flattening samples.
 */
#include "Font/CubicSegment.h"

glm::vec2 CubicSegment::eval(float t) const
{
    const float u = 1.0f - t;
    return u * u * u * mStart + 3.0f * u * u * t * mControl + 3.0f * u * t * t * mControl2 + t * t * t * mEnd;
}
