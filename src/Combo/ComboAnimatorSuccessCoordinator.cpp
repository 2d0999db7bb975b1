/*
 * Keeps parallel lists of entities and their one-second success animators; update advances all of
 * them by the same time step, and finished reports when each has reached its duration. A
 * default-built coordinator holds none and counts as finished.
 */
#include "Combo/ComboAnimatorSuccessCoordinator.h"

#include <algorithm>

namespace {
constexpr float kDuration = 1.0f;
}

ComboAnimatorSuccessCoordinator::ComboAnimatorSuccessCoordinator() = default;

ComboAnimatorSuccessCoordinator::ComboAnimatorSuccessCoordinator(const std::vector<Entity*>& entities,
                                                                 const glm::vec3& target, float)
{
    // The third argument is ignored; scales always run from 0.5 to 0.
    addEntities(entities, target, 0.5f, 0.0f);
}

ComboAnimatorSuccessCoordinator::~ComboAnimatorSuccessCoordinator() = default;

void ComboAnimatorSuccessCoordinator::addEntities(const std::vector<Entity*>& entities, const glm::vec3& target,
                                                  float startScale, float endScale)
{
    for (Entity* entity : entities) {
        mEntities.push_back(entity);
        mAnimators.push_back(std::make_unique<ComboAnimatorSuccess>(entity, target, startScale, endScale, kDuration));
    }
}

void ComboAnimatorSuccessCoordinator::update(float seconds)
{
    for (auto& animator : mAnimators) {
        // Every animator gets the same step, so all entities of a group move in step.
        animator->mTime += seconds;
        animator->updateEntityMatrix();
    }
}

bool ComboAnimatorSuccessCoordinator::finished() const
{
    return std::all_of(mAnimators.begin(), mAnimators.end(),
                       [](const auto& animator) { return animator->mTime >= animator->mDuration; });
}
