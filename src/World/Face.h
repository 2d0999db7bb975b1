#pragma once

#include <glm/glm.hpp>

// One polygon of a model as the tangent creator reads it: its corners, each a
// position and a texture coordinate, in the order the face line lists them.
// Normal and tangent come from the first three corners.
class Face
{
public:
    struct Corner {
        glm::vec3 position;
        glm::vec2 texCoord;
    };

    virtual ~Face() = default;

    // (P1 - P0) x (P2 - P0), not normalised.
    virtual glm::vec3 getNormal() const = 0;
    // The unit tangent along the texture's u direction; (1, 1, 1) when the
    // texture coordinates do not span a plane.
    virtual glm::vec3 getTangent() const = 0;
    virtual int getVertexCount() const = 0;

protected:
    static glm::vec3 normalOf(const Corner& c0, const Corner& c1, const Corner& c2);
    static glm::vec3 tangentOf(const Corner& c0, const Corner& c1, const Corner& c2);
};
