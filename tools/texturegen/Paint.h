#pragma once
#include "Image.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

// Painting helpers for the texture generator. Coordinates (x, y) are in [0,1] across
// the picture with y running down the rows, as the picture is stored.
namespace Paint {

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t);
float smoothstep(float e0, float e1, float x);
// Fraction of each pixel inside a shape, from 4x4 samples (anti-aliased masks).
Image coverage(int width, int height, const std::function<bool(float x, float y)>& inside);
// Fills every pixel from a function of its centre.
void fill(Image& image, const std::function<glm::vec4(float x, float y)>& colour);
// Tangent-space normal map (+u red, +v green, v up the picture) from a height field
// that wraps around; strength scales the slopes.
Image normalMap(const Image& height, float strength);
// Point-in-polygon test (even-odd rule).
bool insidePolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p);
// Distance from p to the segment a-b.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}
