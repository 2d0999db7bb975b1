#pragma once

#include <glm/glm.hpp>

// A debug grid plane the scene renderer can draw: a point on the plane, its
// normal (not necessarily of unit length) and the grid's colour.
struct GridPlane
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};
