/*
 * Builds the lane pickups and obstacles from profiles, outlines and hand-placed quads. Profiles go
 * through Shapes::lathe, outlines through Shapes::extrude and stacked rings through Shapes::loft.
 * Parts are then moved with transform, fitted into regions of a shared texture with mapTexCoords,
 * and joined with append. A few models, such as rainbow, build every face by hand.
 */
#include "Models.h"
#include "Shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Models {

namespace {
using Shapes::Shading;

glm::mat4 rotation(float degrees, glm::vec3 axis) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis); }

// Quadratic Bézier: at t = 0 it gives a, at t = 1 it gives c, and on the way it bends towards b.
glm::vec2 bezier(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t)
{
    return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
}
}

Mesh colorPickup()
{
    // A brilliant-cut gem: pavilion below the girdle, crown and table above.
    const std::vector<glm::vec2> profile = {{0.0f, -0.95f}, {0.86f, 0.02f}, {0.86f, 0.14f},
                                            {0.62f, 0.42f}, {0.46f, 0.55f}, {0.0f, 0.55f}};
    // Ten faceted segments turn the profile into ten-sided facets.
    return Shapes::lathe(profile, 10, Shading::Faceted);
}

Mesh lsdItem()
{
    // A five-pointed star, twisted through its thickness.
    std::vector<std::vector<glm::vec3>> rings;
    const int steps = 6;
    // Seven rings run from z = -0.26 to 0.26. The twist goes from -14° to +14°, and the swell goes
    // from 0.8 at both faces to 1.0 in the middle (s = 0.5 gives sin(π/2) = 1).
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / steps;
        const float z = -0.26f + 0.52f * s;
        const float twist = glm::radians(-14.0f + 28.0f * s);
        const float swell = 0.8f + 0.2f * std::sin(glm::pi<float>() * s);
        std::vector<glm::vec3> ring;
        // Ten points alternate between radius 1 (tips) and 0.42 (notches), which gives five
        // points; j = 0 starts at a quarter turn, so before twisting the first tip points along
        // +y.
        for (int j = 0; j < 10; ++j) {
            const float a = glm::half_pi<float>() + glm::two_pi<float>() * j / 10 + twist;
            const float r = (j % 2 == 0 ? 1.0f : 0.42f) * swell;
            ring.push_back({r * std::cos(a), r * std::sin(a), z});
        }
        rings.push_back(ring);
    }
    return Shapes::loft(rings, true, true, Shading::Faceted);
}

Mesh shieldPowerUp()
{
    // A heater shield with a raised inner plate.
    std::vector<glm::vec2> right;
    // Eleven samples run from the bottom tip (0, -1) to the shoulder (0.78, 0.12); the two points
    // after them add the top corner and the top edge.
    for (int i = 0; i <= 10; ++i) right.push_back(bezier({0.0f, -1.0f}, {0.72f, -0.62f}, {0.78f, 0.12f}, i / 10.0f));
    right.push_back({0.78f, 0.82f});
    right.push_back({0.36f, 0.80f});
    std::vector<glm::vec2> outline = right;
    outline.push_back({0.0f, 0.70f});
    // The left half mirrors the right half in reverse order and stops at i = 1, so the tip at
    // index 0 is not repeated; (0, 0.70) sits between the halves as the dip at the top centre.
    for (int i = static_cast<int>(right.size()) - 1; i >= 1; --i) outline.push_back({-right[i].x, right[i].y});
    Mesh mesh = Shapes::extrude(outline, -0.14f, 0.14f, 0.06f, 30.0f);
    std::vector<glm::vec2> inner;
    // The inner plate is 62% of the outline, raised by 0.03 and extruded from z = 0 to 0.22, so it
    // stands out past the front face at 0.14.
    for (const auto& p : outline) inner.push_back(p * 0.62f + glm::vec2(0.0f, 0.03f));
    mesh.append(Shapes::extrude(inner, 0.0f, 0.22f, 0.04f, 30.0f));
    return mesh;
}

Mesh comboItem()
{
    // Three crystals on a hexagonal plate, resting on the lane.
    const std::vector<glm::vec2> crystal = {{0.0f, 0.0f}, {0.2f, 0.1f}, {0.2f, 0.68f}, {0.0f, 0.95f}};
    const std::vector<glm::vec2> plate = {{0.0f, 0.0f}, {0.48f, 0.0f}, {0.52f, 0.05f}, {0.46f, 0.1f}, {0.0f, 0.1f}};
    // A hexagonal plate (six segments) with one crystal in the middle, lifted by 0.05.
    Mesh mesh = Shapes::lathe(plate, 6, Shading::Faceted);
    mesh.append(Shapes::lathe(crystal, 6, Shading::Faceted).transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.05f, 0.0f})));
    for (float side : {-1.0f, 1.0f}) {
        // Applied to points in the order scale (0.62), tilt and then shift. With side = +1 the
        // -24° turn about z leans the crystal's top towards +x, so both side crystals lean
        // outwards.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.2f * side, 0.06f, 0.04f});
        m = glm::rotate(m, glm::radians(-24.0f * side), {0.0f, 0.0f, 1.0f});
        m = glm::scale(m, glm::vec3(0.62f));
        mesh.append(Shapes::lathe(crystal, 6, Shading::Faceted).transform(m));
    }
    return mesh;
}

Mesh life()
{
    // The classic heart curve, walked counter-clockwise, scaled to a radius of about 1.
    std::vector<glm::vec2> outline;
    const int n = 56;
    for (int i = 0; i < n; ++i) {
        // Negative t walks the curve backwards. Dividing by 17 brings the heart to about radius 1,
        // and the 0.15 lift moves it up. At i = 0 the point is (0, 5/17 + 0.15), the dip at the
        // top.
        const float t = -glm::two_pi<float>() * i / n;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        const glm::vec2 p = glm::vec2(x, y) / 17.0f + glm::vec2(0.0f, 0.15f);
        // The curve crowds its samples at the tip; keep edges long enough for the bevel.
        if (!outline.empty() && glm::length(p - outline.back()) < 0.07f && i != n / 2) continue;
        // Once the tip has been kept, the sample straight after it (i = 29) is dropped if it lies
        // too close to the tip.
        if (i == n / 2 + 1 && glm::length(p - outline.back()) < 0.07f) continue;
        outline.push_back(p);
    }
    // A rim and a raised, smaller heart on both sides.
    Mesh mesh = Shapes::extrude(outline, -0.13f, 0.13f, 0.0f, 40.0f);
    std::vector<glm::vec2> inner;
    // The inner heart is scaled by 0.8 about (0, 0.05) and extruded to ±0.21 instead of ±0.13, so
    // it stands 0.08 proud on each side.
    for (const auto& p : outline) inner.push_back((p - glm::vec2(0.0f, 0.05f)) * 0.8f + glm::vec2(0.0f, 0.05f));
    mesh.append(Shapes::extrude(inner, -0.21f, 0.21f, 0.0f, 40.0f));
    return mesh;
}

Mesh coin()
{
    // A disc with a raised rim, standing upright and facing along z.
    const std::vector<glm::vec2> profile = {{0.0f, -0.075f}, {0.7f, -0.075f}, {0.74f, -0.105f}, {0.86f, -0.105f},
                                            {0.9f, -0.065f}, {0.9f, 0.065f},  {0.86f, 0.105f},  {0.74f, 0.105f},
                                            {0.7f, 0.075f},  {0.0f, 0.075f}};
    Mesh mesh = Shapes::lathe(profile, 48, Shading::CreasedProfile);
    // The 90° turn about x sends the lathe's y axis to z, so the coin's faces point along ±z.
    mesh.transform(rotation(90.0f, {1, 0, 0}));
    // x and y in [-0.9, 0.9], the coin's outer radius, map to [0,1], so the picture fills the
    // face; rim faces seen edge-on fall back to the depth axis.
    return mesh.planarTexCoords(0, 1, {-0.9f, -0.9f}, {0.9f, 0.9f});
}

Mesh rainbow()
{
    // Half a ring of bands; u runs across the bands from the inside to the outside.
    const glm::vec3 centre(0.0f, -0.45f, 0.0f);
    const float inner = 0.55f, outer = 1.05f, half = 0.13f;
    const int segments = 32;
    Mesh mesh;
    // Point at radius r and angle a about the centre, at depth z.
    auto point = [&](float r, float a, float z) { return centre + glm::vec3(r * std::cos(a), r * std::sin(a), z); };
    for (int i = 0; i < segments; ++i) {
        // 32 segments span π. v runs along the arc from 0 to 1, and u runs from 0 on the inner
        // edge to 1 on the outer edge.
        const float a0 = glm::pi<float>() * i / segments, a1 = glm::pi<float>() * (i + 1) / segments;
        const float v0 = static_cast<float>(i) / segments, v1 = static_cast<float>(i + 1) / segments;
        const glm::vec3 d0(std::cos(a0), std::sin(a0), 0.0f), d1(std::cos(a1), std::sin(a1), 0.0f);
        // Front and back faces.
        mesh.addQuad({point(inner, a0, half), {0, v0}, {0, 0, 1}}, {point(outer, a0, half), {1, v0}, {0, 0, 1}},
                     {point(outer, a1, half), {1, v1}, {0, 0, 1}}, {point(inner, a1, half), {0, v1}, {0, 0, 1}});
        // The back face lists its corners in reverse order, so it is counter-clockwise seen from
        // -z.
        mesh.addQuad({point(inner, a0, -half), {0, v0}, {0, 0, -1}}, {point(inner, a1, -half), {0, v1}, {0, 0, -1}},
                     {point(outer, a1, -half), {1, v1}, {0, 0, -1}}, {point(outer, a0, -half), {1, v0}, {0, 0, -1}});
        // Outer and inner walls, smooth around the arc.
        mesh.addQuad({point(outer, a0, half), {1, v0}, d0}, {point(outer, a0, -half), {1, v0}, d0},
                     {point(outer, a1, -half), {1, v1}, d1}, {point(outer, a1, half), {1, v1}, d1});
        // The inner wall uses negated radial normals and the reversed order, so it faces the
        // centre.
        mesh.addQuad({point(inner, a0, half), {0, v0}, -d0}, {point(inner, a1, half), {0, v1}, -d1},
                     {point(inner, a1, -half), {0, v1}, -d1}, {point(inner, a0, -half), {0, v0}, -d0});
    }
    // End caps standing on the ground line.
    for (float a : {0.0f, glm::pi<float>()}) {
        // The a = 0 end sits on the right and the a = π end on the left. The π cap reverses its
        // corners so both caps face outwards; each samples a thin strip at the matching end of v.
        const bool start = a == 0.0f;
        const glm::vec3 p0 = point(inner, a, -half), p1 = point(outer, a, -half), p2 = point(outer, a, half),
                        p3 = point(inner, a, half);
        if (start)
            mesh.addFlatQuad(p0, p1, p2, p3, {0, 0}, {1, 0}, {1, 0.05f}, {0, 0.05f});
        else
            mesh.addFlatQuad(p3, p2, p1, p0, {0, 1}, {1, 1}, {1, 0.95f}, {0, 0.95f});
    }
    return mesh;
}

Mesh rocket()
{
    // Body along +y with the nose up, four fins at the tail.
    const std::vector<glm::vec2> tail = {{0.0f, -1.25f}, {0.17f, -1.25f}, {0.21f, -1.12f}, {0.25f, -1.0f}};
    // A cylinder from y = -1 to 0.5, then ten nose points. At t = 1 the radius is 0.25·√0.001 ≈
    // 0.008, and 0.999 keeps the root positive.
    std::vector<glm::vec2> body = {{0.25f, -1.0f}, {0.25f, 0.5f}};
    for (int i = 1; i <= 10; ++i) {
        const float t = i / 10.0f;
        body.push_back({0.25f * std::sqrt(1.0f - t * t * 0.999f) * (1.0f - 0.0f * t), 0.5f + 0.75f * t});
    }
    // Sets the last radius to exactly 0, so the nose closes on the axis.
    body.back().x = 0.0f;
    Mesh mesh = Shapes::lathe(tail, 20, Shading::CreasedProfile);
    Mesh front = Shapes::lathe(body, 20, Shading::Smooth);
    // The nose takes v from 0.1 to 1; the fins use the strip u 0 to 0.25, v 0 to 0.1.
    mesh.append(front.mapTexCoords(0.0f, 0.1f, 1.0f, 1.0f));
    const std::vector<glm::vec2> fin = {{0.22f, -1.22f}, {0.52f, -1.27f}, {0.52f, -1.05f}, {0.22f, -0.58f}};
    for (int k = 0; k < 4; ++k) {
        Mesh f = Shapes::extrude(fin, -0.022f, 0.022f, 0.0f, 0.0f);
        f.mapTexCoords(0.0f, 0.0f, 0.25f, 0.1f);
        // The fins sit at 45°, 135°, 225° and 315° about the body's axis.
        mesh.append(f.transform(rotation(45.0f + 90.0f * k, {0, 1, 0})));
    }
    return mesh;
}

Mesh arrow()
{
    const std::vector<glm::vec2> outline = {{-0.22f, -1.0f}, {0.22f, -1.0f}, {0.22f, 0.2f}, {0.62f, 0.2f},
                                            {0.0f, 1.0f},    {-0.62f, 0.2f}, {-0.22f, 0.2f}};
    return Shapes::extrude(outline, -0.08f, 0.08f, 0.03f, 0.0f);
}

Mesh blocker()
{
    // Two posts and a striped panel, one lane wide.
    Mesh mesh;
    for (float side : {-1.0f, 1.0f}) {
        // Posts span x -0.9 to -0.74 and 0.74 to 0.9, and the panel fills the gap between them.
        // The posts take the bottom-left quarter of the texture and the panel takes v 0.25 to 1.
        const float x0 = side < 0 ? -0.9f : 0.74f, x1 = side < 0 ? -0.74f : 0.9f;
        mesh.append(Shapes::box({x0, 0.0f, -0.09f}, {x1, 1.2f, 0.09f}).mapTexCoords(0.0f, 0.0f, 0.25f, 0.25f));
    }
    mesh.append(Shapes::box({-0.74f, 0.32f, -0.05f}, {0.74f, 1.06f, 0.05f}).mapTexCoords(0.0f, 0.25f, 1.0f, 1.0f));
    return mesh;
}

Mesh voidTrigger()
{
    // Invisible: one triangle without area.
    Mesh mesh;
    const Mesh::Corner c{{0, 0, 0}, {0, 0}, {0, 1, 0}};
    // One repeated corner makes a face with no area, but the mesh still holds one triangle to
    // write.
    mesh.addTriangle(c, c, c);
    return mesh;
}

}
