/*
 * Generates triangle meshes for basic solids: surfaces of revolution, a torus, a UV sphere, a box,
 * bevelled prisms and lofted skins, plus a geodesic set of directions and an ear-clipping
 * triangulator. Profiles and outlines are 2D point lists. lathe spins (radius, height) points
 * about +y using around and aroundNormal, and sphere is a lathe over a half-circle profile.
 * extrude builds side bands from an outline and an inset copy of it, then closes both ends with
 * triangles from triangulate. Every mesh is filled through Mesh's quad and triangle adders; the
 * flat variants take no normals.
 */
#include "Shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace Shapes {

namespace {
// Full turn in radians. Column angles are kTau·j/segments, so j = segments comes back to the
// position of j = 0.
constexpr float kTau = glm::two_pi<float>();

// Unit normal of segment a→b, turned a quarter to the right as (dy, −dx); (0,0)→(0,1) gives (1,0).
// Coincident points have zero length and fall back to (1,0) instead of dividing by zero.
glm::vec2 segmentNormal(glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 d = b - a;
    const glm::vec2 n(d.y, -d.x);
    const float len = glm::length(n);
    return len > 0.0f ? n / len : glm::vec2(1.0f, 0.0f);
}

// Spins a (radius, height) point about +y. θ = 0 lands on +z and θ = π/2 on +x, so radius 2 at θ =
// π/2 gives (2, y, ~0).
glm::vec3 around(glm::vec2 rz, float theta) { return {rz.x * std::sin(theta), rz.y, rz.x * std::cos(theta)}; }

// Same spin for a 2D normal. The rotation keeps lengths, so a unit 2D normal stays a unit 3D
// normal.
glm::vec3 aroundNormal(glm::vec2 n, float theta) { return {n.x * std::sin(theta), n.y, n.x * std::cos(theta)}; }

// z component of the 3D cross product; it is positive when b turns counter-clockwise from a.
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}

Mesh lathe(const std::vector<glm::vec2>& profile, int segments, Shading shading)
{
    const int k = static_cast<int>(profile.size());
    std::vector<float> v(k, 0.0f);
    // v is the running arc length along the profile divided by the total, so texture v follows
    // distance rather than point index. Example: (1,0),(1,1),(0,1) gives v = 0, 0.5, 1. A
    // zero-length profile divides by 1, which keeps v at 0.
    for (int i = 1; i < k; ++i) v[i] = v[i - 1] + glm::length(profile[i] - profile[i - 1]);
    for (float& x : v) x /= v.back() > 0.0f ? v.back() : 1.0f;

    // Smooth normal of each profile point; a point on the axis faces along it.
    std::vector<glm::vec2> pointNormal(k);
    // Sums the normals of the two segments that meet at each point; the end points have only one
    // segment.
    for (int i = 0; i < k; ++i) {
        glm::vec2 n(0.0f);
        if (i > 0) n += segmentNormal(profile[i - 1], profile[i]);
        if (i + 1 < k) n += segmentNormal(profile[i], profile[i + 1]);
        pointNormal[i] = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec2(1, 0);
        // An end point on the axis would otherwise get a sideways normal. It is set to +y when the
        // point lies at or above its neighbour and −y otherwise, so a sphere's poles face outward.
        if (profile[i].x == 0.0f && (i == 0 || i == k - 1)) {
            const float other = profile[i == 0 ? 1 : k - 2].y;
            pointNormal[i] = {0.0f, profile[i].y >= other ? 1.0f : -1.0f};
        }
    }

    Mesh mesh;
    for (int i = 0; i + 1 < k; ++i) {
        const glm::vec2 a = profile[i], b = profile[i + 1];
        // A segment lying on the axis sweeps no area, so it is skipped.
        if (a.x == 0.0f && b.x == 0.0f) continue;
        const glm::vec2 segN = segmentNormal(a, b);
        // Only Smooth uses the averaged point normals. CreasedProfile and Faceted take this
        // segment's own normal at both ends, so shading breaks at every profile point.
        const glm::vec2 na = shading == Shading::Smooth ? pointNormal[i] : segN;
        const glm::vec2 nb = shading == Shading::Smooth ? pointNormal[i + 1] : segN;
        for (int j = 0; j < segments; ++j) {
            // On the last column θ reaches kTau. That repeats the first column's positions with u
            // = 1, so the texture seam gets its own vertices.
            const float t0 = kTau * j / segments, t1 = kTau * (j + 1) / segments;
            const float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
            // In the corner names, the first digit picks profile point a (0) or b (1) and the
            // second picks angle t0 (0) or t1 (1).
            const Mesh::Corner c00{around(a, t0), {u0, v[i]}, aroundNormal(na, t0)};
            const Mesh::Corner c01{around(a, t1), {u1, v[i]}, aroundNormal(na, t1)};
            const Mesh::Corner c11{around(b, t1), {u1, v[i + 1]}, aroundNormal(nb, t1)};
            const Mesh::Corner c10{around(b, t0), {u0, v[i + 1]}, aroundNormal(nb, t0)};
            if (shading == Shading::Faceted) {
                // When one end sits on the axis, its two corners coincide and the quad collapses
                // to a triangle. The pole corner takes the column's middle u so the texture is not
                // skewed to one side.
                if (a.x == 0.0f)
                    mesh.addFlatTriangle(c00.p, c11.p, c10.p, {(u0 + u1) / 2, v[i]}, c11.t, c10.t);
                else if (b.x == 0.0f)
                    mesh.addFlatTriangle(c00.p, c01.p, c10.p, c00.t, c01.t, {(u0 + u1) / 2, v[i + 1]});
                else
                    mesh.addFlatQuad(c00.p, c01.p, c11.p, c10.p, c00.t, c01.t, c11.t, c10.t);
            } else {
                // Same collapse with per-corner normals. The pole corner keeps its point normal,
                // which is the ±y set above.
                if (a.x == 0.0f)
                    mesh.addTriangle({c00.p, {(u0 + u1) / 2, v[i]}, c00.n}, c11, c10);
                else if (b.x == 0.0f)
                    mesh.addTriangle(c00, c01, {c10.p, {(u0 + u1) / 2, v[i + 1]}, c10.n});
                else
                    mesh.addQuad(c00, c01, c11, c10);
            }
        }
    }
    return mesh;
}

Mesh torus(float R, float r, int segments, int tubeSegments)
{
    Mesh mesh;
    // Each corner lies at tube angle φ on a circle of radius r centred R from the axis, then is
    // spun by θ. (cos φ, sin φ) is the tube's outward direction. Example: φ = 0, θ = 0 gives
    // position (0, 0, R + r) and normal +z.
    auto corner = [&](int j, int i) {
        const float theta = kTau * j / segments, phi = kTau * i / tubeSegments;
        const glm::vec2 n(std::cos(phi), std::sin(phi));
        const glm::vec2 p(R + r * n.x, r * n.y);
        return Mesh::Corner{around(p, theta),
                            {static_cast<float>(j) / segments, static_cast<float>(i) / tubeSegments},
                            aroundNormal(n, theta)};
    };
    // j + 1 and i + 1 reach segments and tubeSegments. These close each loop at the starting
    // positions but with u or v of 1, so both seams carry separate vertices.
    for (int i = 0; i < tubeSegments; ++i)
        for (int j = 0; j < segments; ++j)
            mesh.addQuad(corner(j, i), corner(j + 1, i), corner(j + 1, i + 1), corner(j, i + 1));
    return mesh;
}

Mesh sphere(float radius, int slices, int stacks)
{
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = glm::pi<float>() * i / stacks;
        // The profile runs from the bottom pole (0, −radius) to the top pole (0, radius). The
        // poles get radius exactly 0 because sin π is not exactly zero in float, and lathe treats
        // only x == 0.0f as the axis. Example: stacks = 2 gives (0, −r), (r, ~0), (0, r).
        profile.push_back({i == 0 || i == stacks ? 0.0f : radius * std::sin(phi), -radius * std::cos(phi)});
    }
    return lathe(profile, slices, Shading::Smooth);
}

Mesh box(glm::vec3 min, glm::vec3 max)
{
    const glm::vec3 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
    // Each row holds a face's normal, u axis and v axis, chosen so that u × v equals the normal;
    // the corners added below then run counter-clockwise seen from outside. u, v and the face
    // centre are scaled by the half-size h. Example: a box from (0,0,0) to (2,4,6) has h =
    // (1,2,3), and its +x face is centred at (2,2,3).
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    }};
    Mesh mesh;
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1] * h, v = f[2] * h, centre = c + n * h;
        mesh.addQuad({centre - u - v, {0, 0}, n}, {centre + u - v, {1, 0}, n},
                     {centre + u + v, {1, 1}, n}, {centre - u + v, {0, 1}, n});
    }
    return mesh;
}

Mesh extrude(const std::vector<glm::vec2>& outline, float z0, float z1, float bevel, float smoothAngle)
{
    const int n = static_cast<int>(outline.size());
    std::vector<glm::vec2> edgeN(n), vertexN(n), miter(n);
    std::vector<bool> smooth(n);
    // Edge i runs from point i to point i+1, wrapping back to 0. For a counter-clockwise outline
    // its right-hand normal points outward.
    for (int i = 0; i < n; ++i) edgeN[i] = segmentNormal(outline[i], outline[(i + 1) % n]);
    // A corner whose two edge normals differ by at most smoothAngle degrees counts as smooth.
    // smoothAngle 0 gives cosLimit 1, so only corners between parallel edges are smooth.
    const float cosLimit = std::cos(glm::radians(smoothAngle));
    for (int i = 0; i < n; ++i) {
        const glm::vec2 a = edgeN[(i + n - 1) % n], b = edgeN[i];
        vertexN[i] = glm::normalize(a + b);
        smooth[i] = glm::dot(a, b) >= cosLimit;
        // Offset that moves both neighbouring edges inward by one unit. For a right angle with
        // normals (0,−1) and (1,0) it is (1,−1), of length √2. Nearly reversed edges make it very
        // long, hence the cap at 1.5.
        miter[i] = (a + b) / (1.0f + glm::dot(a, b));
        if (glm::length(miter[i]) > 1.5f) miter[i] = glm::normalize(miter[i]) * 1.5f;  // very sharp tips
    }
    std::vector<glm::vec2> inset(n);
    // Pulls each corner inward by bevel along its miter. The bevel bands run out from this smaller
    // outline.
    for (int i = 0; i < n; ++i) inset[i] = outline[i] - miter[i] * bevel;

    struct Ring {
        // One cross-section of the side wall: which point list it uses and at what z.
        const std::vector<glm::vec2>* points;
        float z;
        float bevelSide;  // -1 back bevel, 0 wall, +1 front bevel
    };
    std::vector<Ring> rings;
    // With a bevel the side has three bands: from the inset at z0 out to the outline at z0 +
    // bevel, the straight wall, and back in to the inset at z1.
    if (bevel > 0.0f)
        rings = {{&inset, z0, -1}, {&outline, z0 + bevel, -1}, {&outline, z1 - bevel, 0}, {&inset, z1, 1}};
    else
        rings = {{&outline, z0, 0}, {&outline, z1, 0}};

    // Bounds of the outline, not the inset, which the cap texture mapping stretches to [0,1].
    glm::vec2 lo = outline[0], hi = outline[0];
    for (const auto& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // perimeter[i] is the distance along the outline up to point i, and perimeter[n] includes the
    // closing edge, so u = perimeter[i] / perimeter[n].
    std::vector<float> perimeter(n + 1, 0.0f);
    for (int i = 0; i < n; ++i) perimeter[i + 1] = perimeter[i] + glm::length(outline[(i + 1) % n] - outline[i]);

    Mesh mesh;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& ra = rings[r];
        const Ring& rb = rings[r + 1];
        // Wall segment between ra and rb; bevel segments tilt the normal towards the cap.
        const float tilt = r == 0 && bevel > 0.0f ? -1.0f : (r == 2 ? 1.0f : 0.0f);
        for (int i = 0; i < n; ++i) {
            const int k = (i + 1) % n;
            const glm::vec2 nA = smooth[i] ? vertexN[i] : edgeN[i];
            // A sharp corner k uses this edge's normal rather than edgeN[k], so the two faces
            // meeting there keep separate normals.
            const glm::vec2 nB = smooth[k] ? vertexN[k] : edgeN[i];
            // For a unit m, a tilt of ±1 leans the normal 45° towards the front or back cap.
            auto normal = [&](glm::vec2 m) { return glm::normalize(glm::vec3(m, tilt)); };
            const float u0 = perimeter[i] / perimeter[n], u1 = perimeter[i + 1] / perimeter[n];
            // v steps by band, so with a bevel the rings sit at v = 0, 1/3, 2/3 and 1.
            const float va = static_cast<float>(r) / (rings.size() - 1);
            const float vb = static_cast<float>(r + 1) / (rings.size() - 1);
            mesh.addQuad({glm::vec3((*rb.points)[i], rb.z), {u0, vb}, normal(nA)},
                         {glm::vec3((*ra.points)[i], ra.z), {u0, va}, normal(nA)},
                         {glm::vec3((*ra.points)[k], ra.z), {u1, va}, normal(nB)},
                         {glm::vec3((*rb.points)[k], rb.z), {u1, vb}, normal(nB)});
        }
    }
    // The caps close the inset when there is a bevel, otherwise the outline itself.
    const std::vector<glm::vec2>& cap = bevel > 0.0f ? inset : outline;
    const std::vector<int> tris = triangulate(cap);
    auto uv = [&](glm::vec2 p) { return (p - lo) / (hi - lo); };
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const glm::vec2 a = cap[tris[t]], b = cap[tris[t + 1]], c = cap[tris[t + 2]];
        mesh.addTriangle({glm::vec3(a, z1), uv(a), {0, 0, 1}}, {glm::vec3(b, z1), uv(b), {0, 0, 1}},
                         {glm::vec3(c, z1), uv(c), {0, 0, 1}});
        // The back cap reuses each triangle with b and c swapped so it faces −z. It also flips u
        // so the texture reads the right way round when seen from behind.
        const auto mirror = [&](glm::vec2 p) { return glm::vec2(1.0f - uv(p).x, uv(p).y); };
        mesh.addTriangle({glm::vec3(a, z0), mirror(a), {0, 0, -1}}, {glm::vec3(c, z0), mirror(c), {0, 0, -1}},
                         {glm::vec3(b, z0), mirror(b), {0, 0, -1}});
    }
    return mesh;
}

Mesh loft(const std::vector<std::vector<glm::vec3>>& rings, bool capStart, bool capEnd, Shading shading)
{
    const int k = static_cast<int>(rings.size());
    // The point count is taken from the first ring, and every ring is read with that count.
    const int m = static_cast<int>(rings[0].size());
    // Clamps the ring index and wraps the point index. A neighbour past either end of a ring comes
    // from its other end, and one past the first or last ring repeats that ring.
    auto at = [&](int i, int j) { return rings[std::clamp(i, 0, k - 1)][((j % m) + m) % m]; };
    auto normalAt = [&](int i, int j) {
        // Central differences around and along the rings, which become one-sided at the end rings
        // through the clamp. A degenerate spot falls back to +y.
        const glm::vec3 aroundDir = at(i, j + 1) - at(i, j - 1);
        const glm::vec3 along = at(i + 1, j) - at(i - 1, j);
        const glm::vec3 n = glm::cross(aroundDir, along);
        return glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    };
    Mesh mesh;
    for (int i = 0; i + 1 < k; ++i) {
        // v runs from 0 to 1 over the rings. u runs over the points, and the last column wraps to
        // point 0 at u = 1.
        const float v0 = static_cast<float>(i) / (k - 1), v1 = static_cast<float>(i + 1) / (k - 1);
        for (int j = 0; j < m; ++j) {
            const float u0 = static_cast<float>(j) / m, u1 = static_cast<float>(j + 1) / m;
            if (shading == Shading::Faceted) {
                mesh.addFlatQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j),
                                 {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
            } else {
                mesh.addQuad({at(i, j), {u0, v0}, normalAt(i, j)}, {at(i, j + 1), {u1, v0}, normalAt(i, j + 1)},
                             {at(i + 1, j + 1), {u1, v1}, normalAt(i + 1, j + 1)},
                             {at(i + 1, j), {u0, v1}, normalAt(i + 1, j)});
            }
        }
    }
    // Closes a ring with triangles fanned from the average of its points, textured as a disc of
    // radius 0.5 centred at (0.5, 0.5). The start fan takes corners in the opposite order to the
    // end fan, so the two caps face opposite ways.
    auto fan = [&](int i, bool start) {
        glm::vec3 centre(0.0f);
        for (const auto& p : rings[i]) centre += p;
        centre /= static_cast<float>(m);
        for (int j = 0; j < m; ++j) {
            const float a0 = kTau * j / m, a1 = kTau * (j + 1) / m;
            const glm::vec2 t0(0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
            const glm::vec2 t1(0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
            if (start)
                mesh.addFlatTriangle(centre, at(i, j + 1), at(i, j), {0.5f, 0.5f}, t1, t0);
            else
                mesh.addFlatTriangle(centre, at(i, j), at(i, j + 1), {0.5f, 0.5f}, t0, t1);
        }
    };
    if (capStart) fan(0, true);
    if (capEnd) fan(k - 1, false);
    return mesh;
}

std::vector<glm::vec3> icosphere(int levels)
{
    // Starts from the 12 corners of an icosahedron built on the golden ratio t, pushed onto the
    // unit sphere, and its 20 faces. Each level splits every triangle into four through its
    // normalised edge midpoints, giving 20·4^levels triangles as a flat list of three directions
    // each; levels = 2 gives 320 triangles. Shared corners are repeated, not indexed.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int idx[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    std::vector<glm::vec3> tris;
    for (const auto& f : idx)
        for (int c : f) tris.push_back(glm::normalize(v[c]));
    for (int l = 0; l < levels; ++l) {
        std::vector<glm::vec3> next;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
            // Three corner triangles plus the middle one, each keeping the parent's winding order.
            for (const glm::vec3& p : {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca}) next.push_back(p);
        }
        tris.swap(next);
    }
    return tris;
}

// Ear clipping repeatedly finds a convex corner whose triangle holds no other remaining point,
// emits that triangle and drops the corner. Example: for the square (0,0),(1,0),(1,1),(0,1) it
// first clips index 0 as (3,0,1), then emits the rest as (1,2,3).
std::vector<int> triangulate(const std::vector<glm::vec2>& polygon)
{
    std::vector<int> remaining(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<int> out;
    // Tests whether a point lies inside or on an edge of a counter-clockwise triangle, so points
    // on the boundary also block an ear.
    auto inside = [](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
    };
    // guard caps the number of clip rounds at 100000.
    int guard = 0;
    while (remaining.size() > 3 && guard < 100000) {
        ++guard;
        bool clipped = false;
        const int n = static_cast<int>(remaining.size());
        for (int i = 0; i < n; ++i) {
            const int ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (cross2(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
            bool ear = true;
            for (int j : remaining) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(polygon[j], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removes only the middle corner ib; its neighbours stay available for later ears.
            remaining.erase(remaining.begin() + i);
            clipped = true;
            break;
        }
        // If a full round finds no ear, clipping stops and only the triangles found so far are
        // returned.
        if (!clipped) break;
    }
    // Input with fewer than three points produces no triangles.
    if (remaining.size() == 3) out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

}
