#pragma once

#include "Combo/ComboAnimatorSuccess.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Entity;

// Runs the success animation of a group of display entities together: each
// gets its own ComboAnimatorSuccess lasting one second. The animators are
// owned; the entities stay with their owner.
class ComboAnimatorSuccessCoordinator
{
public:
    ComboAnimatorSuccessCoordinator();
    // One animator per entity from startScale 0.5 to 0; the float is not used.
    ComboAnimatorSuccessCoordinator(const std::vector<Entity*>& entities, const glm::vec3& target, float unused);
    ~ComboAnimatorSuccessCoordinator();

    ComboAnimatorSuccessCoordinator(const ComboAnimatorSuccessCoordinator&) = delete;
    ComboAnimatorSuccessCoordinator& operator=(const ComboAnimatorSuccessCoordinator&) = delete;

    // Appends the entities in order, each with a one-second animator.
    void addEntities(const std::vector<Entity*>& entities, const glm::vec3& target, float startScale, float endScale);
    // Advances every animator by seconds (not clamped) and places its entity.
    void update(float seconds);
    // Every animator has reached its duration; true when there is none.
    bool finished() const;
    const std::vector<Entity*>& getEntities() const { return mEntities; }

    std::vector<std::unique_ptr<ComboAnimatorSuccess>> mAnimators;
    std::vector<Entity*> mEntities;
};
