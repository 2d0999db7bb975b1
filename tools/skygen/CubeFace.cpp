/*
 * Converts between face coordinates and directions both ways: direction builds the vector for a
 * point on a face, and project inverts it by dividing by the face's major axis component.
 */
#include "CubeFace.h"

#include <cmath>

namespace CubeFace {

glm::vec3 direction(int face, float sc, float tc)
{
    switch (face) {
    case PositiveX: return {1.0f, -tc, -sc};
    case NegativeX: return {-1.0f, -tc, sc};
    case PositiveY: return {sc, 1.0f, tc};
    case NegativeY: return {sc, -1.0f, -tc};
    case PositiveZ: return {sc, -tc, 1.0f};
    case NegativeZ:
    default: return {-sc, -tc, -1.0f};
    }
}

bool project(int face, glm::vec3 d, float& sc, float& tc)
{
    const int axis = face / 2;
    const float major = face % 2 == 0 ? d[axis] : -d[axis];
    // Directions on the face's plane or pointing away are rejected. Otherwise results may exceed
    // [-1, 1]; d = (2, -1, 0.5) on +X gives sc = -0.25, tc = 0.5, the point direction maps to d /
    // 2.
    if (major <= 0.0f) return false;
    switch (face) {
    case PositiveX: sc = -d.z; tc = -d.y; break;
    case NegativeX: sc = d.z; tc = -d.y; break;
    case PositiveY: sc = d.x; tc = d.z; break;
    case NegativeY: sc = d.x; tc = -d.z; break;
    case PositiveZ: sc = d.x; tc = -d.y; break;
    default: sc = -d.x; tc = -d.y; break;
    }
    sc /= major;
    tc /= major;
    return true;
}

}
