#pragma once

namespace Kit::Animations {

// Something that changes over time, driven by the AnimationManager:
// init() once when it is registered, then every frame update(ms) followed by
// finished(). When finished() answers true the animation has put its final
// state in place and the manager drops it.
class Animation
{
public:
    virtual ~Animation() = default;

    virtual void init() = 0;
    virtual void update(unsigned int milliseconds) = 0;
    virtual bool finished() = 0;
};

} // namespace Kit::Animations
