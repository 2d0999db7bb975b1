#pragma once

#include <glm/glm.hpp>

// A control point of a spline baseline: position, up direction and height.
struct BaselineLinearControlPoint
{
    glm::vec3 position{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float height = 1.0f;
};
