#include "Models.h"
#include "Noise.h"
#include "Random.h"
#include "Shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Models {

namespace {
using Shapes::Shading;

struct Crater {
    glm::vec3 centre;
    float radius;  // angular, in radians
    float depth;
};

// Radius of a rock in a direction: fractal lumps plus a few craters with rims.
class Rock {
public:
    Rock(std::uint64_t seed, int craterCount) : mNoise(seed)
    {
        Random random(seed * 7 + 1);
        for (int i = 0; i < craterCount; ++i) {
            glm::vec3 c(random.normal(), random.normal(), random.normal());
            mCraters.push_back({glm::normalize(c), static_cast<float>(random.range(0.25, 0.6)),
                                static_cast<float>(random.range(0.05, 0.12))});
        }
    }

    float radius(glm::vec3 d) const
    {
        float r = 1.0f + 0.3f * mNoise.fbm(d.x * 0.9f + 5.0f, d.y * 0.9f, d.z * 0.9f, 4);
        r += 0.04f * mNoise.ridged(d.x * 3.0f, d.y * 3.0f + 9.0f, d.z * 3.0f, 3);
        for (const Crater& c : mCraters) {
            const float angle = std::acos(std::clamp(glm::dot(d, c.centre), -1.0f, 1.0f));
            const float x = angle / c.radius;
            if (x < 1.0f) r -= c.depth * (1.0f - x * x) * (1.0f - x * x);
            else if (x < 1.4f) r += c.depth * 0.35f * std::sin((x - 1.0f) / 0.4f * glm::pi<float>());
        }
        return r;
    }

private:
    Noise mNoise;
    std::vector<Crater> mCraters;
};

// Spherical texture coordinates of a direction (v = 0 at the bottom), with u made
// continuous inside each triangle so no face smears the whole picture.
void sphericalTexCoords(const glm::vec3* d, glm::vec2* t)
{
    for (int i = 0; i < 3; ++i) {
        t[i].x = std::atan2(d[i].x, d[i].z) / glm::two_pi<float>() + 0.5f;
        t[i].y = std::acos(std::clamp(-d[i].y, -1.0f, 1.0f)) / glm::pi<float>();
    }
    const float lo = std::min({t[0].x, t[1].x, t[2].x}), hi = std::max({t[0].x, t[1].x, t[2].x});
    if (hi - lo > 0.5f)
        for (int i = 0; i < 3; ++i)
            if (t[i].x < 0.5f) t[i].x += 1.0f;
    // A pole has no longitude of its own: give it that of its neighbours.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[i].y) > 0.9999f) t[i].x = (t[(i + 1) % 3].x + t[(i + 2) % 3].x) * 0.5f;
}

Mesh rockMesh(const std::vector<glm::vec3>& directions, const Rock& rock, glm::vec3 stretch, bool smooth)
{
    Mesh mesh;
    for (std::size_t i = 0; i + 2 < directions.size(); i += 3) {
        const glm::vec3* d = &directions[i];
        glm::vec2 t[3];
        sphericalTexCoords(d, t);
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = d[k] * rock.radius(d[k]) * stretch;
        mesh.addFlatTriangle(p[0], p[1], p[2], t[0], t[1], t[2]);
    }
    if (smooth) mesh.smoothNormals();
    return mesh;
}

std::vector<glm::vec3> octasphere()
{
    const glm::vec3 px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    const std::vector<glm::vec3> base = {py, pz, px, py, px, nz, py, nz, nx, py, nx, pz,
                                         ny, px, pz, ny, nz, px, ny, nx, nz, ny, pz, nx};
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < base.size(); i += 3) {
        const glm::vec3 a = base[i], b = base[i + 1], c = base[i + 2];
        const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
        for (const glm::vec3& p : {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca}) out.push_back(p);
    }
    return out;
}
}

Mesh asteroid5(int levels)
{
    return rockMesh(Shapes::icosphere(levels), Rock(505, 7), {1.0f, 0.92f, 1.05f}, true);
}

Mesh asteroid6(int levels)
{
    return rockMesh(Shapes::icosphere(levels), Rock(606, 5), {0.78f, 0.7f, 1.4f}, true);
}

Mesh asteroidWorst()
{
    return rockMesh(octasphere(), Rock(99, 3), {1.0f, 0.9f, 1.1f}, false);
}

Mesh stargate(int segments)
{
    // The ring: a bevelled section swept about the spin axis (z), radius 1.3.
    std::vector<glm::vec2> section;
    const float w = 0.15f, h = 0.13f, b = 0.04f;
    const glm::vec2 corners[8] = {{w - b, -h}, {w, -h + b}, {w, h - b}, {w - b, h},
                                  {-w + b, h}, {-w, h - b}, {-w, -h + b}, {-w + b, -h}};
    for (const auto& c : corners) section.push_back({1.3f + c.x, c.y});
    section.push_back(section.front());
    Mesh mesh = Shapes::lathe(section, segments, Shading::CreasedProfile);
    mesh.mapTexCoords(0.0f, 0.0f, 4.0f, 0.5f);

    // Chevrons around the ring, one larger beacon and an off-centre strut, so that
    // the spin can be seen from afar.
    Mesh extras;
    for (int k = 0; k < 9; ++k) {
        const bool beacon = k == 0;
        const float angle = 90.0f + 40.0f * k;
        const glm::vec3 size = beacon ? glm::vec3(0.16f, 0.2f, 0.2f) : glm::vec3(0.1f, 0.12f, 0.17f);
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(angle - 90.0f), {0, 0, 1});
        m = glm::translate(m, {0.0f, 1.44f + size.y * 0.5f, 0.0f});
        Mesh chevron = Shapes::box(-size, size);
        chevron.mapTexCoords(0.0f, 0.5f, 0.5f, 1.0f);
        extras.append(chevron.transform(m));
    }
    glm::mat4 strut = glm::rotate(glm::mat4(1.0f), glm::radians(-35.0f), {0, 0, 1});
    strut = glm::translate(strut, {0.0f, -0.62f, 0.0f});
    Mesh bar = Shapes::box({-1.05f, -0.05f, -0.06f}, {1.05f, 0.05f, 0.06f});
    bar.mapTexCoords(0.5f, 0.5f, 1.0f, 1.0f);
    extras.append(bar.transform(strut));
    Mesh hub = Shapes::box({-0.16f, -0.16f, -0.09f}, {0.16f, 0.16f, 0.09f});
    hub.mapTexCoords(0.5f, 0.5f, 1.0f, 1.0f);
    extras.append(hub.transform(glm::translate(strut, {0.35f, 0.0f, 0.0f})));
    mesh.transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0}));
    mesh.append(extras);
    return mesh;
}

Mesh wormhole()
{
    // A tunnel mouth about the z axis whose lip lies at +z: placed on a track's
    // first frame (whose z is minus forward) it opens towards the coming ship.
    // Outer wall, rounded lip, and the inner wall (radius 0.45) facing the axis.
    const std::vector<glm::vec2> profile = {{0.70f, -0.5f}, {0.74f, 0.15f}, {0.73f, 0.34f}, {0.67f, 0.46f},
                                            {0.58f, 0.50f}, {0.50f, 0.45f}, {0.46f, 0.34f}, {0.45f, 0.15f},
                                            {0.45f, -0.5f}};
    Mesh mesh = Shapes::lathe(profile, 48, Shading::Smooth);
    mesh.mapTexCoords(0.0f, 0.0f, 3.0f, 1.0f);
    return mesh.transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0}));
}

}
