#pragma once

#include "Kit/Animations/Animation.h"

#include <cstddef>
#include <memory>

namespace Kit::Animations {

// The process-wide list of running animations. The game advances it once per
// frame; animations run in the order they were pushed.
class AnimationManager
{
public:
    // Registers the animation and calls its init() at once.
    static void push(const std::shared_ptr<Animation>& animation);

    // For each animation in push order: update(milliseconds), then
    // finished(); finished animations are dropped. Animations pushed during
    // the call first run on the next call.
    static void update(unsigned int milliseconds);

    // Drops every animation without finishing it.
    static void clear();

    static std::size_t size();
};

} // namespace Kit::Animations
