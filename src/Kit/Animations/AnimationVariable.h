#pragma once

#include "Kit/Animations/Animation.h"
#include "Kit/Animations/EaseFunction.h"
#include "Kit/Animations/EaseFunctions/Linear.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Kit::Animations {

// Moves a variable from the value it holds when the animation starts (init)
// to an end value within a duration, along the interpolator's path with the
// ease's timing. The variable must outlive the animation: the animation
// writes it through a plain pointer every frame until it finishes, then sets
// it exactly to the end value.
template <typename T, typename Interpolator>
class AnimationVariable : public Animation
{
public:
    AnimationVariable(T& variable, const T& end, unsigned int durationMilliseconds,
                      std::shared_ptr<EaseFunction> ease = std::make_shared<EaseFunctions::Linear>())
        : mVariable(&variable), mStart(variable), mEnd(end), mDifference(Interpolator::difference(mStart, mEnd)),
          mDuration(durationMilliseconds), mEase(std::move(ease))
    {
    }

    void init() override
    {
        mStart = *mVariable;
        mDifference = Interpolator::difference(mStart, mEnd);
        mElapsed = 0;
    }

    void update(unsigned int milliseconds) override
    {
        mElapsed += std::min(mDuration - mElapsed, milliseconds);
        const float t = mDuration == 0 ? 1.0f : static_cast<float>(mElapsed) / static_cast<float>(mDuration);
        const float e = mEase ? mEase->value(t) : t;
        *mVariable = Interpolator::interpolate(mStart, mDifference, e);
    }

    bool finished() override
    {
        if (mElapsed < mDuration)
            return false;
        *mVariable = mEnd;
        return true;
    }

    unsigned int getElapsed() const { return mElapsed; }
    unsigned int getDuration() const { return mDuration; }
    const T& getEnd() const { return mEnd; }

private:
    T* mVariable;
    T mStart;
    T mEnd;
    T mDifference;
    unsigned int mElapsed = 0;
    unsigned int mDuration;
    std::shared_ptr<EaseFunction> mEase;
};

} // namespace Kit::Animations
