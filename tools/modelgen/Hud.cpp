/*
 * Builds the screen and debug meshes: a full-screen quad, three axis arrows, lathed colour
 * containers, a sphere, a torus, extruded plus and equals signs and a box. Most come straight from
 * Shapes helpers; the rest are reshaped afterwards through Mesh::transform or mapTexCoords, which
 * change the mesh in place and return it so calls chain.
 */
#include "Models.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Models {

namespace {
using Shapes::Shading;

// Rotation about an axis through the origin, with the angle given in degrees.
glm::mat4 rotation(float degrees, glm::vec3 axis) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis); }

// Turns a shape drawn in the x-y plane into the y-z plane (x becomes z).
Mesh& intoYZ(Mesh& mesh) { return mesh.transform(rotation(-90.0f, {0, 1, 0})); }
}

Mesh quad()
{
    Mesh mesh;
    const glm::vec3 n(0, 0, 1);
    // a, b, c, d run counter-clockwise seen from +z, the side the normal faces; texture
    // coordinates cover [0,1]² with v = 0 on the bottom edge.
    const Mesh::Corner a{{-1, -1, 0}, {0, 0}, n}, b{{1, -1, 0}, {1, 0}, n}, c{{1, 1, 0}, {1, 1}, n},
        d{{-1, 1, 0}, {0, 1}, n};
    mesh.addTriangle(a, b, c);
    mesh.addTriangle(a, c, d);
    return mesh;
}

Mesh coordinates()
{
    // Arrows along +x, +y and +z; the texture coordinate picks red, green or blue.
    const std::vector<glm::vec2> profile = {{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.8f}, {0.06f, 0.8f}, {0.0f, 1.0f}};
    Mesh mesh;
    // The identity for the y arrow implies the lathe runs along +y; -90° about z takes +y to +x,
    // and +90° about x takes +y to +z.
    const glm::mat4 turns[3] = {rotation(-90.0f, {0, 0, 1}), glm::mat4(1.0f), rotation(90.0f, {1, 0, 0})};
    for (int axis = 0; axis < 3; ++axis) {
        Mesh arrow = Shapes::lathe(profile, 12, Shading::CreasedProfile);
        // u is 1/6, 3/6 or 5/6, the middle of each third of the picture; with u0 = u1 and v0 = v1,
        // mapTexCoords collapses every corner onto that one texel.
        const float u = (2 * axis + 1) / 6.0f;
        arrow.mapTexCoords(u, 0.5f, u, 0.5f);
        mesh.append(arrow.transform(turns[axis]));
    }
    return mesh;
}

Mesh colorContainer()
{
    const std::vector<glm::vec2> profile = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}, {0.0f, 2.0f}};
    return Shapes::lathe(profile, 24, Shading::CreasedProfile);
}

Mesh colorContainerCap()
{
    const std::vector<glm::vec2> profile = {{0.0f, 13.5f},  {1.25f, 13.5f}, {1.25f, 14.15f},
                                            {1.12f, 14.4f}, {0.8f, 14.5f},  {0.0f, 14.5f}};
    return Shapes::lathe(profile, 24, Shading::CreasedProfile);
}

Mesh shieldSphere() { return Shapes::sphere(1.0f, 16, 10); }

Mesh comboRing() { return Shapes::torus(1.0f, 0.2f, 40, 12); }

Mesh comboPlus()
{
    const float a = 1.0f, l = 3.5f;
    const std::vector<glm::vec2> outline = {{-a, -l}, {a, -l}, {a, -a}, {l, -a}, {l, a},   {a, a},
                                            {a, l},   {-a, l}, {-a, a}, {-l, a}, {-l, -a}, {-a, -a}};
    Mesh mesh = Shapes::extrude(outline, -0.6f, 0.6f, 0.2f, 0.0f);
    // The signs are drawn in x-y and turned so that they face along x.
    return intoYZ(mesh);
}

Mesh comboEquals()
{
    Mesh mesh;
    for (float y : {-1.0f, 1.0f}) {
        const std::vector<glm::vec2> bar = {{-3.5f, y - 0.6f}, {3.5f, y - 0.6f}, {3.5f, y + 0.6f}, {-3.5f, y + 0.6f}};
        mesh.append(Shapes::extrude(bar, -0.6f, 0.6f, 0.2f, 0.0f));
    }
    return intoYZ(mesh);
}

Mesh comboBox() { return Shapes::box({-1, -1, -1}, {1, 1, 1}); }

}
