#pragma once

#include "Kit/Animations/EaseFunction.h"

#include <cmath>

namespace Kit::Animations::EaseFunctions {

// sin(t · π/2 · factor), π/2 taken as the float 1.5707964: fast at first,
// slow at the end (with factor 1 about 71 % of the way is done at half time).
class Sin : public EaseFunction
{
public:
    explicit Sin(float factor = 1.0f) : mFactor(factor) {}
    float value(float t) const override { return std::sin(t * 1.5707964f * mFactor); }

private:
    float mFactor;
};

} // namespace Kit::Animations::EaseFunctions
