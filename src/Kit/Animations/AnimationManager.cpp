#include "Kit/Animations/AnimationManager.h"

#include <vector>

namespace Kit::Animations {

namespace {

std::vector<std::shared_ptr<Animation>>& animations()
{
    static std::vector<std::shared_ptr<Animation>> list;
    return list;
}

} // namespace

void AnimationManager::push(const std::shared_ptr<Animation>& animation)
{
    if (!animation)
        return;
    animations().push_back(animation);
    animation->init();
}

void AnimationManager::update(unsigned int milliseconds)
{
    // Work on a snapshot: an animation may push further animations.
    std::vector<std::shared_ptr<Animation>> running;
    running.swap(animations());
    std::vector<std::shared_ptr<Animation>> kept;
    kept.reserve(running.size());
    for (const auto& animation : running) {
        animation->update(milliseconds);
        if (!animation->finished())
            kept.push_back(animation);
    }
    // Keep push order: survivors first, then what was pushed meanwhile.
    auto& list = animations();
    kept.insert(kept.end(), list.begin(), list.end());
    list.swap(kept);
}

void AnimationManager::clear()
{
    animations().clear();
}

std::size_t AnimationManager::size()
{
    return animations().size();
}

} // namespace Kit::Animations
