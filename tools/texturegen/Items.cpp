/*
 * Paints the procedural textures for the game's items and props: arrows, blockers, pickups, coins,
 * a rainbow, a container and the rocket. Each image is filled per pixel by Paint::fill. Several
 * use v = 1 - y so that shading grows towards the top of the image. hsv turns a wrapping hue into
 * RGB, and stripes draws evenly spaced soft lines; several textures reuse both. rocketNormal
 * differs: it paints a one-channel height field and hands it to Paint::normalMap. Each noisy
 * texture has its own fixed seed, so it comes out the same on every run.
 */
#include "Noise.h"
#include "Paint.h"
#include "Textures.h"

#include <algorithm>
#include <cmath>

namespace Textures {

namespace {
using Paint::mix;
using Paint::smoothstep;
constexpr float kPi = 3.14159265f;

glm::vec3 hsv(float h, float s, float v)
{
    // Wraps h into [0, 1) and scales it to a sextant from 0 to 6. c is the strongest channel, x
    // the middle one and m the lift for lower saturation. For example, hsv(0.5, 1, 1) gives h = 3,
    // c = 1 and x = 1, and the h < 4 branch yields cyan (0, 1, 1).
    h = (h - std::floor(h)) * 6.0f;
    const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)), m = v - c;
    glm::vec3 rgb;
    if (h < 1) rgb = {c, x, 0};
    else if (h < 2) rgb = {x, c, 0};
    else if (h < 3) rgb = {0, c, x};
    else if (h < 4) rgb = {0, x, c};
    else if (h < 5) rgb = {x, 0, c};
    else rgb = {c, 0, x};
    return rgb + glm::vec3(m);
}

float stripes(float t, float count, float width)
{
    // f is the offset from the nearest multiple of 1/count, scaled to [-0.5, 0.5). For example, t
    // = 0.26 with count 4 gives f = 0.04, and with width 0.05 the result is about 0.53.
    const float f = t * count - std::floor(t * count + 0.5f);
    return std::exp(-(f * f) / (width * width));
}
}

Image arrow()
{
    // Warm yellow, brightening towards the tip, with a pale centre stripe.
    Image image(256, 256, 3);
    Paint::fill(image, [](float x, float y) {
        const float v = 1.0f - y;
        glm::vec3 c = mix(glm::vec3(0.9f, 0.45f, 0.05f), glm::vec3(1.0f, 0.9f, 0.3f), v);
        // Blends towards near-white in a Gaussian band of width 0.06 around x = 0.5.
        c = mix(c, glm::vec3(1.0f, 0.97f, 0.85f), 0.7f * std::exp(-std::pow((x - 0.5f) / 0.06f, 2.0f)));
        return glm::vec4(c, 1.0f);
    });
    return image;
}

Image blocker()
{
    // Upper three quarters: the panel, red and white hazard stripes in a dark frame.
    // Lower left quarter: the posts, dark metal with a yellow band.
    const Noise noise(31);
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const float grime = 0.06f * noise.fbm(x * 16, y * 16, 0.0f, 4);
        if (y < 0.75f) {
            // py stretches the panel's 0 to 0.75 range back to 0 to 1, so the frame and stripes
            // use panel coordinates.
            const float py = y / 0.75f;
            // frame is the distance to the nearest panel edge; below 0.05 it is the dark frame,
            // blending into the stripes by 0.065.
            const float frame = std::min({x, 1.0f - x, py, 1.0f - py});
            // x * 5 + py * 2 alternates every 0.1 in x, giving five slanted red and white pairs
            // across the panel.
            const float stripe = std::fmod(x * 5.0f + py * 2.0f, 1.0f) < 0.5f ? 1.0f : 0.0f;
            glm::vec3 c = mix(glm::vec3(0.85f, 0.08f, 0.06f), glm::vec3(0.95f, 0.95f, 0.92f), stripe);
            c = mix(glm::vec3(0.12f, 0.12f, 0.14f), c, smoothstep(0.05f, 0.065f, frame));
            return glm::vec4(c - grime, 1.0f);
        }
        if (x < 0.25f) {
            const float py = (y - 0.75f) / 0.25f;
            // A solid yellow band across the posts, from py 0.22 to 0.38.
            const float band = std::fabs(py - 0.3f) < 0.08f ? 1.0f : 0.0f;
            const glm::vec3 c = mix(glm::vec3(0.25f, 0.26f, 0.3f), glm::vec3(0.95f, 0.75f, 0.1f), band);
            return glm::vec4(c - grime, 1.0f);
        }
        // The lower right three quarters of the bottom strip are flat grey without grime.
        return glm::vec4(0.3f, 0.3f, 0.32f, 1.0f);
    });
    return image;
}

Image colorPickup()
{
    // Light grey facets (the lane colour tints them), brighter towards the table.
    Image image(256, 256, 3);
    Paint::fill(image, [](float x, float y) {
        const float v = 1.0f - y;
        // facet is the fractional part of x * 10, giving ten facets. The sine brightens the middle
        // of each facet, and the sparkle is a thin line at 0.3 within each facet that strengthens
        // towards the top.
        const float facet = x * 10.0f - std::floor(x * 10.0f);
        const float shade = 0.72f + 0.18f * std::sin(facet * kPi) + 0.12f * v;
        const float sparkle = 0.25f * std::exp(-std::pow((facet - 0.3f) / 0.05f, 2.0f)) * v;
        const float g = std::min(1.0f, shade + sparkle);
        return glm::vec4(g, g, g, 1.0f);
    });
    return image;
}

Image lsdItem()
{
    // A psychedelic swirl of every hue.
    const Noise noise(32);
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const glm::vec2 d(x - 0.5f, y - 0.5f);
        const float r = glm::length(d), a = std::atan2(d.y, d.x);
        // atan2 jumps by 2pi across the negative x axis, so a / (2pi) jumps by exactly 1 there.
        // hsv wraps the hue, so that jump leaves no seam.
        const float swirl = a / (2 * kPi) + r * 2.5f + 0.3f * noise.fbm(x * 4, y * 4, 0.0f, 3, 0.5f, 4, 4);
        // Brightness ranges from 0.5 to 1 in rings about 0.157 apart in radius.
        const float rings = 0.75f + 0.25f * std::sin(r * 40.0f);
        return glm::vec4(hsv(swirl, 0.85f, rings), 1.0f);
    });
    return image;
}

Image comboItem()
{
    // Crystal: white at the tips, ice blue at the base, with facet edges.
    Image image(256, 256, 3);
    Paint::fill(image, [](float x, float y) {
        const float v = 1.0f - y;
        glm::vec3 c = mix(glm::vec3(0.25f, 0.55f, 0.95f), glm::vec3(0.9f, 0.97f, 1.0f), v);
        // stripes brightens six soft vertical facet edges by up to 0.35.
        c += glm::vec3(0.35f) * stripes(x, 6, 0.05f);
        return glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image life()
{
    // Glossy red with a highlight towards the upper left.
    Image image(128, 128, 3);
    Paint::fill(image, [](float x, float y) {
        const float shade = 0.75f + 0.25f * (1.0f - y);
        // A tight Gaussian highlight centred at (0.32, 0.3).
        const float gloss = std::exp(-(std::pow(x - 0.32f, 2.0f) + std::pow(y - 0.3f, 2.0f)) / 0.012f);
        const glm::vec3 c = glm::vec3(0.9f, 0.08f, 0.15f) * shade + glm::vec3(1.0f, 0.8f, 0.85f) * gloss * 0.7f;
        return glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image coin()
{
    // Gold with a raised star lit from the upper left and a bright rim.
    std::vector<glm::vec2> outline;
    // The same ten-point star shape as the particle star, but centred on the origin with radii
    // 0.46 and 0.2, so it is sampled with p relative to the image centre.
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi / 2 + kPi * k / 5;
        const float r = k % 2 ? 0.2f : 0.46f;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Signed distance to the star outline: the smallest distance to any of its ten edges, positive
    // inside and negative outside.
    auto starDistance = [&](glm::vec2 p) {
        float d = 1e9f;
        for (std::size_t i = 0; i < outline.size(); ++i)
            d = std::min(d, Paint::segmentDistance(p, outline[i], outline[(i + 1) % outline.size()]));
        return Paint::insidePolygon(outline, p) ? d : -d;
    };
    const Noise noise(33);
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const glm::vec2 p(x - 0.5f, y - 0.5f);
        const float r = glm::length(p) * 2.0f;  // 1 at the coin's edge (radius 0.9)
        const float e = 1.0f / 256.0f;
        // Clamping distance / 0.03 to [-1, 1] makes a bevel 0.03 wide around the outline. hx and
        // hy sample one pixel over in x and in y.
        const float h = std::clamp(starDistance(p) / 0.03f, -1.0f, 1.0f);
        const float hx = std::clamp(starDistance(p + glm::vec2(e, 0)) / 0.03f, -1.0f, 1.0f);
        const float hy = std::clamp(starDistance(p + glm::vec2(0, e)) / 0.03f, -1.0f, 1.0f);
        // Where h rises towards +x by one pixel's 0.13, light is about -1.56 and is clamped below
        // to -0.35.
        const float light = (-(hx - h) - (hy - h)) * 12.0f;  // light from the upper left
        float shade = 0.8f + 0.12f * noise.fbm(x * 8, y * 8, 0.0f, 3) + std::clamp(light, -0.35f, 0.35f);
        if (h > 0.0f) shade += 0.1f;
        // Past r = 0.78 the rim replaces all other shading. It peaks at 1.05 at r = 0.89 and falls
        // to 0.8 at r = 1.
        if (r > 0.78f) shade = 1.05f - 0.25f * std::fabs(r - 0.89f) / 0.11f;
        const glm::vec3 gold(1.0f, 0.76f, 0.22f);
        // Shade above 0.95 adds a white highlight on top of the gold before capping.
        return glm::vec4(glm::min(gold * shade + glm::vec3(0.15f) * std::max(0.0f, shade - 0.95f), glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image rainbow()
{
    // Bands across u, violet inside (u = 0) to red outside (u = 1).
    Image image(256, 64, 3);
    Paint::fill(image, [](float x, float) {
        // Hue runs from 0.8 at x = 0 down to 0 (red) at x = 1. Within 0.1 of either end the
        // brightness drops towards 0.75.
        const float h = (1.0f - x) * 0.8f;
        const float edge = std::min(x, 1.0f - x);
        return glm::vec4(hsv(h, 0.8f, 0.75f + 0.25f * smoothstep(0.0f, 0.1f, edge)), 1.0f);
    });
    return image;
}

Image colorContainer()
{
    // Glassy grey with gradation marks on the wall (v 0.25 to 0.75).
    Image image(128, 128, 3);
    Paint::fill(image, [](float x, float y) {
        const float v = 1.0f - y;
        // |sin(2 pi x)|^4 gives two soft highlights around the wall, at x = 0.25 and x = 0.75,
        // 0.15 strong.
        float g = 0.55f + 0.3f * std::pow(std::fabs(std::sin(x * kPi * 2.0f)), 4.0f) * 0.5f + 0.15f * v;
        if (v > 0.25f && v < 0.75f) {
            const float wall = (v - 0.25f) / 0.5f;
            // Seven marks up the wall, each drawn only where fmod(x * 8 + 0.35, 1) is below 0.3,
            // which splits every mark into eight short dashes around the container.
            g += 0.35f * stripes(wall, 7, 0.04f) * (std::fmod(x * 8.0f + 0.35f, 1.0f) < 0.3f ? 1.0f : 0.0f);
        }
        return glm::vec4(std::min(g, 1.0f), std::min(g, 1.0f), std::min(g, 1.0f), 1.0f);
    });
    return image;
}

Image colorContainerCap()
{
    // Light brushed metal.
    const Noise noise(34);
    Image image(128, 128, 3);
    Paint::fill(image, [&](float x, float y) {
        // Sampling y 32 times more densely than x stretches the noise into fine lines that run
        // along x, like brush strokes.
        const float brush = 0.5f + 0.5f * noise.fbm(x * 2, y * 64, 0.0f, 4, 0.5f, 2, 64);
        const float g = 0.7f + 0.2f * brush;
        return glm::vec4(g, g * 1.01f, g * 1.04f, 1.0f);
    });
    return image;
}

Image rocketNormal()
{
    // Panel seams around and along the body, with rivets beside the seams.
    Image height(256, 256, 1);
    Paint::fill(height, [](float x, float y) {
        const float v = 1.0f - y;
        float h = 1.0f;
        h -= 0.8f * stripes(v, 6, 0.02f);
        h -= 0.8f * stripes(x + 0.125f, 4, 0.012f);
        // rx is the offset from the nearest of 16 columns at x = k/16, and ry the offset from the
        // nearest panel seam in v. The rivet sits 0.06 beside the seam and is stretched along x by
        // the 0.06 factor on rx.
        const float rx = x * 16.0f + 0.5f - std::floor(x * 16.0f + 0.5f) - 0.5f;
        const float ry = v * 6.0f - std::floor(v * 6.0f + 0.5f);
        const float rivet = std::exp(-(rx * rx * 0.06f + (ry - 0.06f) * (ry - 0.06f)) / 0.0006f);
        h += 0.5f * rivet;
        return glm::vec4(h);
    });
    // The height field, 1 on panels, lowered at seams and raised at rivets, becomes the normal map
    // with strength 2.5.
    return Paint::normalMap(height, 2.5f);
}

}
