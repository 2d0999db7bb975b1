/*
 * Builds the ship model from shape primitives: a lofted hull whose cross-sections follow the
 * fullness curve, a lathed canopy, and a wing, engine pod and fin. The wing, pod and fin are
 * placed on the +x side and added again mirrored to −x. Every ship part passes its texture
 * coordinates through region with its own ShipLayout rectangle before being transformed into
 * place. shipTurbine is a separate lathed model with no layout rectangle.
 */
#include "Models.h"
#include "ShipLayout.h"
#include "Shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Models {

namespace {
constexpr float kNoseZ = -1.08f;
constexpr float kTailZ = 0.76f;

// Passes the layout rectangle's corners to mapTexCoords and returns its result, so calls can
// chain.
Mesh& region(Mesh& mesh, const ShipLayout::Rect& r) { return mesh.mapTexCoords(r.u0, r.v0, r.u1, r.v1); }

// Power that keeps the sign. Exponents below 1 push cosine and sine values towards ±1, flattening
// the ring towards a rounded box; signedPow(−0.5, 0.75) ≈ −0.59.
float signedPow(float v, float e) { return v < 0.0f ? -std::pow(-v, e) : std::pow(v, e); }

// Cross-section size along the hull, s = 0 at the nose and 1 at the tail.
float fullness(float s)
{
    // front rises from 0 at the nose to 1 at s = 0.72. Past s = 0.78 a smoothstep trims up to 22%,
    // so fullness(1) = 0.78 and fullness(0.5) ≈ 0.96.
    const float front = 1.0f - std::pow(1.0f - std::min(s / 0.72f, 1.0f), 2.2f);
    const float t = std::clamp((s - 0.78f) / 0.22f, 0.0f, 1.0f);
    return std::sqrt(front) * (1.0f - 0.22f * t * t * (3.0f - 2.0f * t));
}

Mesh hull()
{
    const int rings = 18, around = 32;
    std::vector<std::vector<glm::vec3>> sections;
    for (int i = 0; i < rings; ++i) {
        // s starts at 0.004 because fullness(0) is 0, which would collapse the nose ring to a
        // point. The 1.4 power packs rings towards the nose, where fullness rises steeply.
        const float s = 0.004f + 0.996f * std::pow(static_cast<float>(i) / (rings - 1), 1.4f);
        const float z = kNoseZ + (kTailZ - kNoseZ) * s;
        const float f = fullness(s);
        const float halfWidth = 0.255f * f, top = 0.135f * f, bottom = 0.115f * f;
        // The nose sits 0.03 lower and rises to the hull centre at the tail.
        const float centreY = -0.03f * (1.0f - s);
        std::vector<glm::vec3> ring;
        for (int j = 0; j < around; ++j) {
            // The angle rises from +x towards +y, which is counter-clockwise seen from the tail
            // looking forward, the ring order loft's header asks for.
            const float t = glm::two_pi<float>() * j / around;
            const float c = std::cos(t), sn = std::sin(t);
            const float x = halfWidth * signedPow(c, 0.75f);
            const float y = centreY + (sn >= 0.0f ? top : bottom) * signedPow(sn, 0.8f);
            ring.push_back({x, y, z});
        }
        sections.push_back(ring);
    }
    Mesh mesh = Shapes::loft(sections, true, true, Shapes::Shading::Smooth);
    return region(mesh, ShipLayout::kHull);
}

Mesh canopy()
{
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= 8; ++i) {
        const float a = glm::half_pi<float>() * i / 8;
        // Quarter circle from (1,0) up to the pole. The last radius is set to exactly 0 so lathe
        // sees it on the axis. The unit dome is then scaled first and translated second.
        profile.push_back({i == 8 ? 0.0f : std::cos(a), std::sin(a)});
    }
    Mesh mesh = Shapes::lathe(profile, 24, Shapes::Shading::Smooth);
    region(mesh, ShipLayout::kCanopy);
    return mesh.transform(glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.075f, -0.34f}), {0.115f, 0.105f, 0.31f}));
}

Mesh wing()
{
    const std::vector<glm::vec2> outline = {{0.17f, -0.30f}, {0.70f, 0.36f}, {0.72f, 0.50f}, {0.17f, 0.60f}};
    // Thickness 0.048 with a 0.012 bevel; smoothAngle 0 keeps every corner sharp.
    Mesh mesh = Shapes::extrude(outline, -0.024f, 0.024f, 0.012f, 0.0f);
    mesh.planarTexCoords(0, 1, {0.17f, 0.60f}, {0.72f, -0.30f});
    region(mesh, ShipLayout::kWing);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.0f, -0.12f, 0.0f});
    m = glm::rotate(m, glm::radians(7.0f), {0.0f, 0.0f, 1.0f});
    // This turn applies first. It maps the outline's y to z, along the hull, and its thickness to
    // y. The 7° tilt about z and the 0.12 drop follow.
    m = glm::rotate(m, glm::radians(90.0f), {1.0f, 0.0f, 0.0f});
    return mesh.transform(m);
}

Mesh pod()
{
    // Closed on the axis at both ends. The step back inward at height 0.78 forms a rim around a
    // recess.
    const std::vector<glm::vec2> profile = {{0.0f, -0.30f},  {0.05f, -0.27f}, {0.095f, -0.18f}, {0.118f, -0.05f},
                                            {0.12f, 0.08f},  {0.12f, 0.55f},  {0.132f, 0.66f},  {0.136f, 0.78f},
                                            {0.102f, 0.78f}, {0.082f, 0.66f}, {0.0f, 0.66f}};
    Mesh mesh = Shapes::lathe(profile, 24, Shapes::Shading::CreasedProfile);
    region(mesh, ShipLayout::kPod);
    // The x turn lays the pod's axis along z; the pod is then moved out to x = 0.41 and below the
    // hull.
    return mesh.transform(glm::rotate(glm::translate(glm::mat4(1.0f), {0.41f, -0.175f, 0.0f}),
                                      glm::radians(90.0f), {1.0f, 0.0f, 0.0f}));
}

Mesh fin()
{
    const std::vector<glm::vec2> outline = {{0.30f, 0.0f}, {0.74f, 0.0f}, {0.80f, 0.23f}, {0.67f, 0.25f}};
    Mesh mesh = Shapes::extrude(outline, -0.014f, 0.014f, 0.0f, 0.0f);
    mesh.planarTexCoords(0, 1, {0.30f, 0.0f}, {0.80f, 0.25f});
    region(mesh, ShipLayout::kFin);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.15f, 0.06f, 0.0f});
    m = glm::rotate(m, glm::radians(-16.0f), {0.0f, 0.0f, 1.0f});
    // This turn applies first. It maps the outline's x to z and its thickness to x, then the fin
    // leans −16° about z and takes its offset.
    m = glm::rotate(m, glm::radians(-90.0f), {0.0f, 1.0f, 0.0f});
    return mesh.transform(m);
}

// Takes the mesh by value, so the caller's part is left unchanged.
Mesh mirrored(Mesh mesh) { return mesh.transform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f})); }
}

Mesh ship()
{
    Mesh mesh = hull();
    mesh.append(canopy());
    // Each side part is built once and added twice: as built, then mirrored across x = 0.
    for (Mesh part : {wing(), pod(), fin()}) {
        mesh.append(part);
        mesh.append(mirrored(part));
    }
    return mesh;
}

Mesh shipTurbine()
{
    const std::vector<glm::vec2> profile = {{0.0f, 0.0f},  {0.1f, 0.0f},   {0.15f, 0.4f}, {0.14f, 0.5f},
                                            {0.1f, 0.5f}, {0.08f, 0.35f}, {0.0f, 0.35f}};
    // A closed cup lathed with creased profile corners, then turned so its axis runs along z.
    Mesh mesh = Shapes::lathe(profile, 20, Shapes::Shading::CreasedProfile);
    return mesh.transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1.0f, 0.0f, 0.0f}));
}

}
