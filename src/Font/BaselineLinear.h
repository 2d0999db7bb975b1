#pragma once

#include "Font/Baseline.h"

// A straight baseline from mOrigin to mOrigin + mLength * mDirection whose
// height runs from mStartHeight to mEndHeight.
class BaselineLinear : public Baseline
{
public:
    BaselineLinear() { mLength = 1.0f; }

    BaselineSurfacePatch getSurfacePatchRelative(float u, float w) const override;

    glm::vec3 mOrigin{0.0f};
    // Of unit length.
    glm::vec3 mDirection{1.0f, 0.0f, 0.0f};
    // Used as it is, not normalised.
    glm::vec3 mUp{0.0f, 1.0f, 0.0f};
    float mStartHeight = 1.0f;
    float mEndHeight = 1.0f;
};
