/*
 * Small painting helpers shared by the texture builders: colour blending and smoothstep, a
 * per-pixel fill driven by a callback, a 4x4 supersampled coverage mask, a height-to-normal
 * conversion and two geometry tests. fill and coverage both pass the callback normalised sample
 * coordinates, so picture code never deals with pixel counts. normalMap reads its input with
 * wrap-around, so a tiling height field gives a tiling normal map.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace Paint {

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

float smoothstep(float e0, float e1, float x)
{
    // e0 and e1 must differ; x at or beyond either edge clamps to 0 or 1, and smoothstep(0, 2, 1)
    // gives t = 0.5 and a result of 0.5.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Image coverage(int width, int height, const std::function<bool(float, float)>& inside)
{
    Image mask(width, height, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside((x + (sx + 0.5f) / 4.0f) / width, (y + (sy + 0.5f) / 4.0f) / height) ? 1 : 0;
            mask.at(x, y, 0) = hits / 16.0f;
        }
    return mask;
}

void fill(Image& image, const std::function<glm::vec4(float, float)>& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const glm::vec4 c = colour((x + 0.5f) / image.width(), (y + 0.5f) / image.height());
            image.set(x, y, c.r, c.g, c.b, c.a);
        }
}

Image normalMap(const Image& height, float strength)
{
    const int w = height.width(), h = height.height();
    Image out(w, h, 3);
    // Adding w and h before the modulo maps index -1 to the last column or row instead of a
    // negative index.
    auto at = [&](int x, int y) { return height.at((x + w) % w, (y + h) % h, 0); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float du = (at(x + 1, y) - at(x - 1, y)) * 0.5f * strength;
            const float dv = (at(x, y - 1) - at(x, y + 1)) * 0.5f * strength;  // the row above is further up in v
            const glm::vec3 n = glm::normalize(glm::vec3(-du, -dv, 1.0f));
            // Normal components in [-1, 1] are stored as [0, 1].
            out.set(x, y, n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f);
        }
    return out;
}

bool insidePolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}
