#include "Noise.h"
#include "Paint.h"
#include "Textures.h"

#include <cmath>

namespace Textures {

namespace {
using Paint::mix;
using Paint::smoothstep;
}

Image clouds()
{
    // Tiling grey clouds with full contrast: the lanes dissolve through them.
    const Noise noise(11);
    Image image(512, 512, 1);
    Paint::fill(image, [&](float x, float y) {
        const float n = noise.fbm(x * 4, y * 4, 0.5f, 6, 0.55f, 4, 4);
        const float v = std::clamp(0.5f + n * 1.1f, 0.0f, 1.0f);
        return glm::vec4(v);
    });
    return image;
}

Image colorClouds()
{
    // A tiling nebula of blue, violet and teal wisps on deep blue for the background.
    const Noise noise(12), hue(13);
    Image image(512, 512, 3);
    Paint::fill(image, [&](float x, float y) {
        const float wx = noise.fbm(x * 3, y * 3, 1.5f, 4, 0.5f, 3, 3);
        const float wy = noise.fbm(x * 3, y * 3, 7.5f, 4, 0.5f, 3, 3);
        const float density = 0.5f + 0.5f * noise.fbm(x * 4 + wx * 0.8f, y * 4 + wy * 0.8f, 3.0f, 6, 0.55f, 4, 4);
        const float h = 0.5f + 0.5f * hue.fbm(x * 2, y * 2, 0.0f, 3, 0.5f, 2, 2);
        const glm::vec3 base(0.02f, 0.03f, 0.09f);
        const glm::vec3 tint = mix(mix(glm::vec3(0.15f, 0.35f, 0.75f), glm::vec3(0.55f, 0.2f, 0.7f), smoothstep(0.3f, 0.6f, h)),
                                   glm::vec3(0.1f, 0.6f, 0.6f), smoothstep(0.6f, 0.8f, h));
        const float glow = std::pow(smoothstep(0.35f, 0.85f, density), 1.6f);
        return glm::vec4(base + tint * (0.12f + glow * 1.5f), 1.0f);
    });
    return image;
}

Image laneNormal()
{
    // Hexagonal plates with grooves between them and a faint surface grain.
    const Noise noise(14);
    Image height(256, 256, 1);
    const int columns = 4, rows = 8;  // rows even so the shifted rows tile
    Paint::fill(height, [&](float x, float y) {
        float best = 1e9f, second = 1e9f;
        for (int j = -1; j <= rows; ++j)
            for (int i = -1; i <= columns; ++i) {
                const glm::vec2 c((i + 0.5f * (j & 1) + 0.25f) / columns, (j + 0.5f) / rows);
                const float d = glm::length((glm::vec2(x, y) - c) * glm::vec2(columns, rows * 0.866f));
                if (d < best) {
                    second = best;
                    best = d;
                } else if (d < second) {
                    second = d;
                }
            }
        const float edge = second - best;
        const float groove = smoothstep(0.0f, 0.12f, edge);
        const float grain = 0.05f * noise.fbm(x * 32, y * 32, 0.0f, 3, 0.5f, 32, 32);
        return glm::vec4(groove + grain);
    });
    return Paint::normalMap(height, 6.0f);
}

Image laneColor()
{
    // Grey, tinted by the lane colour: bright edges, a calmer centre with soft cross
    // bands; across the lane is u, along it v (one repeat every two units).
    const Noise noise(15);
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const float edge = std::min(x, 1.0f - x);
        const float rim = std::exp(-edge * edge / 0.0012f) + 0.5f * std::exp(-(edge - 0.07f) * (edge - 0.07f) / 0.0004f);
        const float band = 0.5f + 0.5f * std::cos(y * 6.2831853f * 2.0f);
        const float grain = 0.04f * noise.fbm(x * 16, y * 16, 0.0f, 3, 0.5f, 16, 16);
        const float v = std::clamp(0.34f + 0.08f * band + grain + rim * 0.75f, 0.0f, 1.0f);
        return glm::vec4(v, v, v, 1.0f);
    });
    return image;
}

Image warning()
{
    // Yellow and black hazard chevrons pointing ahead, opaque in the middle, fading
    // out towards the lane edges. Tiles along v.
    Image image(128, 256, 4);
    Paint::fill(image, [&](float x, float y) {
        const float cx = std::fabs(x - 0.5f);
        const float phase = (1.0f - y) * 4.0f - cx * 1.6f;  // four chevrons per picture, pointing to the top
        const float stripe = phase - std::floor(phase);
        const float yellow = smoothstep(0.46f, 0.5f, stripe) * (1.0f - smoothstep(0.96f, 1.0f, stripe));
        const glm::vec3 c = mix(glm::vec3(0.06f, 0.05f, 0.04f), glm::vec3(1.0f, 0.78f, 0.05f), yellow);
        const float alpha = 1.0f - smoothstep(0.38f, 0.5f, cx);
        return glm::vec4(c, alpha);
    });
    return image;
}

Image chevrons(bool forward)
{
    // Three glowing chevrons on a transparent ground, fading out towards the lane's
    // edges; forward ones point up the picture (ahead along the lane), backward ones
    // down. Tiles along v.
    Image image(128, 128, 4);
    const glm::vec3 colour = forward ? glm::vec3(0.35f, 1.0f, 0.55f) : glm::vec3(1.0f, 0.35f, 0.25f);
    Paint::fill(image, [&](float x, float y) {
        float yy = forward ? y : 1.0f - y;
        const float cx = std::fabs(x - 0.5f);
        float best = 1e9f;
        // Evenly spaced and wrapped, so that the decal repeats seamlessly along the lane.
        for (int k = -1; k <= 3; ++k) {
            const float tip = 0.1f + k / 3.0f;
            const glm::vec2 p(cx, yy);
            best = std::min(best, Paint::segmentDistance(p, {0.0f, tip}, {0.3f, tip + 0.17f}));
        }
        const float core = 1.0f - smoothstep(0.045f, 0.06f, best);
        const float glow = std::exp(-best * best / 0.004f) * 0.6f;
        const float alpha = std::clamp(core + glow, 0.0f, 1.0f);
        return glm::vec4(mix(colour, glm::vec3(1.0f), core * 0.5f), alpha);
    });
    return image;
}

Image grid()
{
    // Thin bright lines on black; every fourth line brighter. Tiles both ways.
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        auto line = [](float t, float count, float width) {
            const float f = t * count - std::floor(t * count + 0.5f);
            return std::exp(-(f * f) / (width * width));
        };
        const float minor = std::max(line(x, 8, 0.035f), line(y, 8, 0.035f)) * 0.45f;
        const float major = std::max(line(x, 2, 0.012f), line(y, 2, 0.012f));
        const float v = std::clamp(std::max(minor, major), 0.0f, 1.0f);
        return glm::vec4(v * 0.55f, v * 0.85f, v, 1.0f);
    });
    return image;
}

}
