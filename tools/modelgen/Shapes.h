#pragma once
#include "Mesh.h"

#include <glm/glm.hpp>

#include <vector>

// Building blocks for the game's models. Unless said otherwise a shape is closed,
// counter-clockwise from outside, and its texture coordinates span [0,1]².
namespace Shapes {

enum class Shading { Smooth, CreasedProfile, Faceted };

// Surface of revolution about +y. `profile` holds (radius, height) points; walked in
// order, the outside lies to the right when the radius axis points right and height
// up (so a profile running upwards at positive radius faces away from the axis).
// Smooth: normals smooth everywhere; CreasedProfile: smooth around, sharp at every
// profile point; Faceted: every face flat. u runs around, v along the profile.
Mesh lathe(const std::vector<glm::vec2>& profile, int segments, Shading shading);

// Torus about +y with major radius R and tube radius r.
Mesh torus(float R, float r, int segments, int tubeSegments);

Mesh sphere(float radius, int slices, int stacks);

// Axis-aligned box; each face maps the whole texture.
Mesh box(glm::vec3 min, glm::vec3 max);

// Prism from a simple polygon in the x-y plane (counter-clockwise), from z0 to z1,
// with a bevel of the given size on both cap edges (0 for none). Side edges whose
// turn is below `smoothAngle` degrees are shaded smoothly. Caps map the polygon's
// bounds to [0,1]²; sides map u along the outline, v across.
Mesh extrude(const std::vector<glm::vec2>& outline, float z0, float z1, float bevel, float smoothAngle);

// Skin through rings of equal point count (each ring ordered counter-clockwise seen
// from the end of the sequence, i.e. looking back along the direction of travel),
// closed by fans at both ends. u around, v along the rings.
Mesh loft(const std::vector<std::vector<glm::vec3>>& rings, bool capStart, bool capEnd, Shading shading);

// Geodesic sphere: an icosahedron split `levels` times, vertices on the unit sphere.
// Returns the triangles' corner directions.
std::vector<glm::vec3> icosphere(int levels);

// Triangulates a simple polygon (counter-clockwise) by ear clipping; returns index triples.
std::vector<int> triangulate(const std::vector<glm::vec2>& polygon);

}
