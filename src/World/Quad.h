/*
 * A four-cornered face that stores its corners; the normal and tangent it reports come from the
 * first three corners only, so the fourth has no effect on them.
 */
#pragma once

#include "World/Face.h"

#include <array>

class Quad : public Face
{
public:
    explicit Quad(const std::array<Corner, 4>& corners) : mCorners(corners) {}

    glm::vec3 getNormal() const override { return normalOf(mCorners[0], mCorners[1], mCorners[2]); }
    glm::vec3 getTangent() const override { return tangentOf(mCorners[0], mCorners[1], mCorners[2]); }
    int getVertexCount() const override { return 4; }

private:
    std::array<Corner, 4> mCorners;
};
