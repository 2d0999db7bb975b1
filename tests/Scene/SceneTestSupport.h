#pragma once

#include "Scene/GeneratorTrack.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace SceneTest {

inline bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    return glm::length(a - b) <= eps;
}

// How many numbers work drew from rand() after srand(seed): the first number drawn
// after it is looked up in the sequence of that seed.
inline int drawsUsed(unsigned int seed, const std::function<void()>& work)
{
    std::srand(seed);
    work();
    const int next = std::rand();
    std::srand(seed);
    for (int k = 0; k < 100000; ++k)
        if (std::rand() == next)
            return k;
    return -1;
}

inline const GeneratorTrack::Successor* findLink(const GeneratorTrack& from, const GeneratorTrack* to)
{
    for (const auto& link : from.mSuccessors)
        if (link.target == to)
            return &link;
    return nullptr;
}

} // namespace SceneTest
