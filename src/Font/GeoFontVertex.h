#pragma once

#include <glm/glm.hpp>

// One vertex of the geometry font's buffer (48 bytes): the normalised
// position (x, y, z, 1), the scaled normal (nx, ny, nz, 0) and the texture
// coordinate (s, t, 0, 0).
struct GeoFontVertex
{
    glm::vec4 position{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 normal{0.0f};
    glm::vec4 texCoord{0.0f};
};

static_assert(sizeof(GeoFontVertex) == 48, "three vec4 back to back");
