/*
 * Gives a straight baseline's patch by moving position and height linearly with the parameter
 * between the two ends.
 */
#include "Font/BaselineLinear.h"

BaselineSurfacePatch BaselineLinear::getSurfacePatchRelative(float u, float w) const
{
    const float end = u + w;
    const glm::vec3 p0 = mOrigin + mDirection * mLength * u;
    const glm::vec3 p1 = mOrigin + mDirection * mLength * end;
    const float h0 = mStartHeight + (mEndHeight - mStartHeight) * u;
    const float h1 = mStartHeight + (mEndHeight - mStartHeight) * end;
    // Both ends share the derivative of the whole strip, so the tangents match the chord and the
    // patch stays undistorted.
    const glm::vec3 along = mDirection * mLength * w;
    return makePatch(p0, h0, mUp, along, p1, h1, mUp, along);
}
