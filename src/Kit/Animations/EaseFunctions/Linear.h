#pragma once

#include "Kit/Animations/EaseFunction.h"

namespace Kit::Animations::EaseFunctions {

// The way done grows evenly with the time.
class Linear : public EaseFunction
{
public:
    float value(float t) const override { return t; }
};

} // namespace Kit::Animations::EaseFunctions
