/*
 * Paints the ship's texture atlas. Each pixel is tested against the ShipLayout rectangles in a
 * fixed order, and the first rectangle that holds it gets the pixel, coloured by that part's
 * painter from coordinates local to the rectangle. The painters layer mix calls over a base
 * colour, with Gaussian profiles for stripes and gridLines for panel seams. Pixels outside every
 * rectangle stay mid grey, and a faint noise darkening is applied across the whole atlas,
 * background included.
 */
#include "Noise.h"
#include "Paint.h"
#include "ShipLayout.h"
#include "Textures.h"

#include <algorithm>
#include <cmath>

namespace Textures {

namespace {
using Paint::mix;
using Paint::smoothstep;
constexpr float kTau = 6.2831853f;

// The test is half-open, so a point on an edge shared by two rectangles belongs to only one of
// them.
bool in(const ShipLayout::Rect& r, float u, float v) { return u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1; }
// Maps the rectangle onto [0, 1] on both axes, so the rectangle needs a nonzero width and height.
glm::vec2 local(const ShipLayout::Rect& r, float u, float v) { return {(u - r.u0) / (r.u1 - r.u0), (v - r.v0) / (r.v1 - r.v0)}; }

// Gaussian bump that is 1 at t == at and about 0.37 one width away.
float line(float t, float at, float width) { return std::exp(-std::pow((t - at) / width, 2.0f)); }

float gridLines(float t, float count, float width)
{
    // f is the signed distance to the nearest of count evenly spaced lines, in cell units; t = 0.3
    // with count 4 gives 1.2 - 1 = 0.2.
    const float f = t * count - std::floor(t * count + 0.5f);
    return std::exp(-(f * f) / (width * width));
}

const glm::vec3 kWhite(0.86f, 0.88f, 0.92f), kGraphite(0.16f, 0.18f, 0.22f), kBlue(0.1f, 0.45f, 1.0f),
    kOrange(1.0f, 0.45f, 0.08f);

glm::vec3 hull(glm::vec2 p)
{
    const float u = p.x, along = p.y;  // along: 0 at the nose, 1 at the tail
    const float up = std::sin(kTau * u);  // 1 on top, -1 underneath
    glm::vec3 c = mix(kGraphite, kWhite, smoothstep(-0.35f, 0.1f, up));
    // sin(kTau * u) peaks at u = 0.25, so the stripes measured from there run along the top centre
    // line.
    const float fromTop = std::fabs(u - 0.25f);
    if (along > 0.08f && along < 0.96f) {
        c = mix(c, kBlue, line(fromTop, 0.0f, 0.012f));
        c = mix(c, kOrange, line(fromTop, 0.038f, 0.006f));
    }
    // Light strips along both flanks.
    c = mix(c, glm::vec3(0.55f, 0.85f, 1.0f), 0.8f * (line(u, 0.0f, 0.006f) + line(u, 1.0f, 0.006f) + line(u, 0.5f, 0.006f)));
    // Panel seams.
    const float seams = std::max(gridLines(along, 9, 0.03f), gridLines(u + 0.125f, 4, 0.01f) * (fromTop > 0.06f ? 1.0f : 0.0f));
    // Seams darken by at most 35 percent, and the u seams are masked out within 0.06 of the top so
    // that they do not cross the stripes.
    c *= 1.0f - 0.35f * seams;
    // Nose cone and exhaust end.
    c = mix(c, glm::vec3(0.75f, 0.14f, 0.08f), 1.0f - smoothstep(0.05f, 0.07f, along));
    c = mix(c, kGraphite * 0.6f, smoothstep(0.97f, 0.99f, along));
    return c;
}

glm::vec3 wing(glm::vec2 p)
{
    const float span = p.x, chord = p.y;  // span: root to tip; chord: trailing to leading edge
    glm::vec3 c = mix(kWhite * 0.92f, kWhite, chord);
    c = mix(c, kBlue, line(chord, 0.35f + 0.35f * span, 0.03f));
    c = mix(c, kGraphite, smoothstep(0.86f, 0.9f, chord));
    c = mix(c, kOrange, smoothstep(0.84f, 0.88f, span));
    c *= 1.0f - 0.25f * std::max(gridLines(span, 5, 0.02f), gridLines(chord, 4, 0.02f));
    return c;
}

glm::vec3 pod(glm::vec2 p)
{
    const float along = p.y;  // 0 at the intake, 1 deep in the nozzle
    glm::vec3 c = glm::vec3(0.36f, 0.38f, 0.44f) * (0.85f + 0.15f * std::cos(kTau * p.x * 8.0f));
    c = mix(c, kWhite, 0.6f * (line(along, 0.25f, 0.015f) + line(along, 0.62f, 0.015f)));
    c = mix(c, kOrange, line(along, 0.66f, 0.012f));
    c = mix(c, kGraphite * 0.5f, 1.0f - smoothstep(0.06f, 0.1f, along));
    // The nozzle glows hotter the deeper it goes.
    const float heat = smoothstep(0.8f, 1.0f, along);
    // Squaring heat keeps the nozzle orange until near its end: at heat 0.5 the inner blend is
    // only a quarter of the way to white-hot.
    c = mix(c, mix(glm::vec3(1.0f, 0.35f, 0.05f), glm::vec3(1.0f, 0.95f, 0.8f), heat * heat), heat);
    return c;
}

glm::vec3 canopy(glm::vec2 p)
{
    const float height = p.y;  // 0 at the rim, 1 at the top
    glm::vec3 c = mix(glm::vec3(0.03f, 0.06f, 0.14f), glm::vec3(0.12f, 0.25f, 0.45f), height);
    c += glm::vec3(0.6f, 0.75f, 0.9f) * line(height, 0.62f, 0.05f) * (0.5f + 0.5f * std::cos(kTau * p.x));
    c = mix(c, kGraphite, 1.0f - smoothstep(0.05f, 0.1f, height));
    // The additive highlight can push channels past 1, so each channel is capped.
    return glm::min(c, glm::vec3(1.0f));
}

glm::vec3 fin(glm::vec2 p)
{
    glm::vec3 c = mix(kOrange * 0.9f, kOrange, p.y);
    c = mix(c, kWhite, line(p.y, 0.45f, 0.06f));
    c = mix(c, kGraphite, smoothstep(0.88f, 0.92f, p.y));
    return c;
}
}

Image ship()
{
    const Noise noise(51);
    Image image(512, 512, 3);
    Paint::fill(image, [&](float x, float y) {
        // Picture rows run downwards while the layout's v runs upwards, so y is flipped before the
        // rectangle tests.
        const float u = x, v = 1.0f - y;
        glm::vec3 c(0.5f);
        if (in(ShipLayout::kHull, u, v)) c = hull(local(ShipLayout::kHull, u, v));
        else if (in(ShipLayout::kWing, u, v)) c = wing(local(ShipLayout::kWing, u, v));
        else if (in(ShipLayout::kPod, u, v)) c = pod(local(ShipLayout::kPod, u, v));
        else if (in(ShipLayout::kCanopy, u, v)) c = canopy(local(ShipLayout::kCanopy, u, v));
        else if (in(ShipLayout::kFin, u, v)) c = fin(local(ShipLayout::kFin, u, v));
        // Slight mottling over the whole atlas, including the grey background.
        c *= 1.0f - 0.05f * (0.5f + 0.5f * noise.fbm(x * 24, y * 24, 0.0f, 4));
        return glm::vec4(glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

}
