#pragma once

namespace Kit::Animations {

// Maps the elapsed share of an animation, t in [0, 1], to the share of the
// way done.
class EaseFunction
{
public:
    virtual ~EaseFunction() = default;
    virtual float value(float t) const = 0;
};

} // namespace Kit::Animations
