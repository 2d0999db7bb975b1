#pragma once

#include <glm/glm.hpp>

class Lane;

// A position on a lane with a local offset in the lane frame's side, up and
// minus-forward axes.
struct EntityPosition {
    Lane* mLane = nullptr;
    float mDelta = 0.0f;
    glm::vec3 mLocalOffset{0.0f};

    // The lane frame at mDelta + d (following successor and predecessor lanes
    // past either end), moved by the local offset; the identity without a lane.
    glm::mat4 getSample(float d) const;
};
