// Glyph meshes from the 2D geometry: covers and side walls.
#include "Font/FontGeometrizer.h"

#include <algorithm>
#include <cmath>

namespace FontGeometrizer {

namespace {

// Gives the unit vector, or the zero vector for a zero-length input, so a repeated point yields a
// zero direction instead of NaN.
glm::vec2 unitOr0(glm::vec2 v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec2(0.0f);
}

} // namespace

// Front vertices sit at base..base+n-1 and back vertices at base+n..base+2n-1. The texture
// coordinate copies the flipped position. Front triangles are reversed to (c, b, a) and back ones
// keep (a, b, c), so the two covers wind opposite ways.
void addCover(const std::vector<glm::vec2>& vertices, const std::vector<triangle_t>& triangles,
              std::vector<font_vertex_t>& outVertices, std::vector<triangle_t>& outTriangles, float depth)
{
    const auto base = std::uint32_t(outVertices.size());
    const auto n = std::uint32_t(vertices.size());
    for (const glm::vec2& v : vertices)
        outVertices.push_back({v.x, -v.y, 0.0f, 0.0f, 0.0f, 1.0f, v.x, -v.y});
    for (const triangle_t& t : triangles)
        outTriangles.push_back({base + t.c, base + t.b, base + t.a});
    // A depth of 0, a negative depth or NaN builds the front cover only.
    if (!(depth > 0.0f))
        return;
    for (const glm::vec2& v : vertices)
        outVertices.push_back({v.x, -v.y, depth, 0.0f, 0.0f, -1.0f, v.x, -v.y});
    for (const triangle_t& t : triangles)
        outTriangles.push_back({base + n + t.a, base + n + t.b, base + n + t.c});
}

// Each contour vertex i gets k vertices, one per profile point, at listBase + i*k + j.
// Neighbouring rings, including last-to-first, are joined by two triangles per profile step.
void extrude(const std::vector<glm::vec2>& vertices, const std::vector<IndexList>& outlines,
             std::vector<font_vertex_t>& outVertices, std::vector<triangle_t>& outTriangles,
             const std::vector<glm::vec2>& profile)
{
    const std::size_t k = profile.size();
    if (k == 0)
        return;
    float profileLength = 0.0f;
    for (std::size_t j = 1; j < k; ++j)
        profileLength += glm::length(profile[j] - profile[j - 1]);

    auto listBase = std::uint32_t(outVertices.size());
    for (const IndexList& list : outlines) {
        const std::size_t m = list.size();
        for (std::size_t i = 0; i < m; ++i) {
            const glm::vec2 v = vertices[list[i]];
            const glm::vec2 before = vertices[list[(i + m - 1) % m]];
            const glm::vec2 after = vertices[list[(i + 1) % m]];
            const glm::vec2 e0 = unitOr0(v - before);
            const glm::vec2 e1 = unitOr0(after - v);
            // The tangent averages the incoming and outgoing edge directions. At a cusp where they
            // cancel, the tangent and normal are zero and every profile point stays on v.
            const glm::vec2 tangent = unitOr0(0.5f * (e0 + e1));
            // This is the tangent turned a quarter counter-clockwise. With outer contours
            // clockwise and holes counter-clockwise, it points away from the filled area.
            const glm::vec2 n(-tangent.y, tangent.x);
            const glm::vec3 normal = glm::length(n) > 0.0f ? glm::normalize(glm::vec3(n.x, -n.y, 0.0f)) : glm::vec3(0.0f);
            float walked = 0.0f;
            for (std::size_t j = 0; j < k; ++j) {
                if (j > 0)
                    walked += glm::length(profile[j] - profile[j - 1]);
                const glm::vec2 p = profile[j];
                // This is the distance along the profile to its nearer end. For a profile of
                // length 4, walked 1 gives c = 1 and walked 3 also gives c = 1. The texture
                // coordinate moves 2c along the normal.
                const float c = std::min(walked, profileLength - walked);
                outVertices.push_back({v.x + p.x * n.x, -(v.y + p.x * n.y), p.y, normal.x, normal.y, normal.z,
                                       v.x + 2.0f * c * n.x, v.y - 2.0f * c * n.y});
            }
        }
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t next = (i + 1) % m;
            for (std::size_t j = 0; j + 1 < k; ++j) {
                // e is profile point j on ring i and f is the same point on the next ring, so (e,
                // e+1, f+1, f) is one quad.
                const auto e = std::uint32_t(listBase + i * k + j);
                const auto f = std::uint32_t(listBase + next * k + j);
                outTriangles.push_back({e + 1, f, e});
                outTriangles.push_back({e + 1, f + 1, f});
            }
        }
        listBase += std::uint32_t(m * k);
    }
}

} // namespace FontGeometrizer
