/*
 * Paints the procedural effect textures: a honeycomb shield, a wormhole swirl, sun and lens
 * flares, and particle sprites. Most are drawn with Paint::fill using a per-pixel function of x
 * and y, which the code treats as running over 0 to 1 with 0.5 at the centre. Colour results are
 * capped at 1 with glm::min or std::min. The star and triangle particles work differently: they
 * first rasterise a shape with Paint::coverage. greyAlpha then turns that mask into a two-channel
 * image, white in the first channel with a blurred copy of the mask in the second.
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

// Distance to the nearest edge of a tiling hexagon cell pattern (columns across,
// an even number of rows down), in cell units.
float hexEdge(float x, float y, int columns, int rows)
{
    // best and second hold the distances to the two nearest cell centres. Their difference is zero
    // on the line halfway between two cells, which is a border, and grows towards a cell's centre.
    float best = 1e9f, second = 1e9f;
    // Runs one cell past each side so centres just outside the image still compete, and borders
    // near the edges come out right.
    for (int j = -1; j <= rows; ++j)
        for (int i = -1; i <= columns; ++i) {
            // Odd rows are shifted half a cell. With an even row count, row j and row j + rows
            // share the same shift, so the pattern wraps vertically.
            const glm::vec2 c((i + 0.5f * (j & 1) + 0.25f) / columns, (j + 0.5f) / rows);
            // Scaling x by the column count and y by 0.866 times the row count makes distances
            // come out in cell units.
            const float d = glm::length((glm::vec2(x, y) - c) * glm::vec2(columns, rows * 0.866f));
            if (d < best) {
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    return second - best;
}

// Five-pointed star outline around (0.5, 0.5) with the given outer radius.
std::vector<glm::vec2> star(float outer, float inner)
{
    std::vector<glm::vec2> points;
    // Ten vertices alternating between outer and inner radius, starting straight up at angle -pi/2
    // and stepping 36 degrees, around the point (0.5, 0.52).
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi / 2 + kPi * k / 5;
        const float r = k % 2 ? inner : outer;
        points.push_back({0.5f + r * std::cos(a), 0.52f + r * std::sin(a)});
    }
    return points;
}

// Gaussian-weighted average of the mask over a square of radius int(blur). Neighbours outside the
// image add weight 1 with no value, so shapes touching the border fade there. With blur 1 the
// window is 3x3; direct neighbours weigh about 0.14 and corners about 0.02 against 1 at the
// centre.
Image greyAlpha(const Image& mask, float blur)
{
    Image image(mask.width(), mask.height(), 2);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            float sum = 0.0f, weight = 0.0f;
            const int r = static_cast<int>(blur);
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= mask.width() || sy >= mask.height()) {
                        weight += 1.0f;
                        continue;
                    }
                    const float w = std::exp(-(dx * dx + dy * dy) / (blur * blur * 0.5f + 1e-3f));
                    sum += mask.at(sx, sy, 0) * w;
                    weight += w;
                }
            // When blur is below 1 the radius is 0 and the mask value is copied unblurred.
            image.set(x, y, 1.0f, r > 0 ? sum / weight : mask.at(x, y, 0));
        }
    return image;
}
}

Image shield()
{
    // A honeycomb of energy: bright cyan cell borders over a faint, cloudy fill.
    const Noise noise(21);
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const float edge = hexEdge(x, y, 8, 10);
        // A narrow Gaussian of the edge distance draws the sharp border line, and a wider one at
        // 0.35 strength adds a glow around it.
        const float border = std::exp(-edge * edge / 0.0025f) + 0.35f * std::exp(-edge * edge / 0.03f);
        const float cloud = 0.5f + 0.5f * noise.fbm(x * 4, y * 4, 0.0f, 4, 0.5f, 4, 4);
        const glm::vec3 c = glm::vec3(0.1f, 0.45f, 0.9f) * (0.15f + 0.35f * cloud) + glm::vec3(0.5f, 0.95f, 1.0f) * border;
        // The base colour plus up to 1.35 of border colour can pass 1, so each channel is capped.
        return glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image wormhole()
{
    // A swirl of violet and blue streaks; u runs around the tunnel, v along it.
    const Noise noise(22);
    Image image(512, 512, 3);
    Paint::fill(image, [&](float x, float y) {
        const float warp = noise.fbm(x * 4, y * 4, 0.0f, 4, 0.5f, 4, 4);
        // Two sine wave families run along different diagonals, both bent by the noise warp.
        // Raising them to the powers 3 and 6 narrows the crests into streaks.
        const float s = std::sin(2 * kPi * (x * 3 + y * 2) + warp * 4.0f);
        const float t = std::sin(2 * kPi * (x * 5 - y * 3) + warp * 3.0f + 1.0f);
        const float streak = std::pow(0.5f + 0.5f * s, 3.0f);
        const float fine = std::pow(0.5f + 0.5f * t, 6.0f);
        const float cloud = 0.5f + 0.5f * noise.fbm(x * 8, y * 8, 3.0f, 4, 0.5f, 8, 8);
        glm::vec3 c = glm::vec3(0.08f, 0.02f, 0.18f) + glm::vec3(0.55f, 0.2f, 0.95f) * streak * (0.4f + 0.6f * cloud);
        c += glm::vec3(0.3f, 0.7f, 1.0f) * fine * 0.6f;
        return glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image flare()
{
    // The sun's glow: a white-hot core, a warm halo and faint rays.
    Image image(256, 256, 3);
    Paint::fill(image, [&](float x, float y) {
        const glm::vec2 d(x - 0.5f, y - 0.5f);
        // r is 1 at the middle of each image edge, so the fade below is zero from there outwards
        // and the border and corners stay black.
        const float r = glm::length(d) * 2.0f;
        const float a = std::atan2(d.y, d.x);
        const float core = std::exp(-r * r / 0.004f);
        const float halo = std::exp(-r * r / 0.08f) * 0.6f + std::exp(-r / 0.35f) * 0.25f;
        // |cos 6a| peaks every 30 degrees, giving twelve rays, and the power of 40 makes each one
        // thin.
        const float rays = std::pow(std::fabs(std::cos(a * 6.0f)), 40.0f) * std::exp(-r / 0.3f) * 0.4f;
        const float fade = 1.0f - smoothstep(0.8f, 1.0f, r);
        const glm::vec3 c = glm::vec3(1.0f) * core + glm::vec3(1.0f, 0.8f, 0.55f) * (halo + rays);
        return glm::vec4(glm::min(c * fade, glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image flareGhost()
{
    // A lens ghost: a faint hexagon with a brighter rim.
    Image image(128, 128, 3);
    Paint::fill(image, [&](float x, float y) {
        const glm::vec2 d(x - 0.5f, y - 0.5f);
        float hex = 0.0f;
        // The largest projection of d onto three directions 60 degrees apart is constant along a
        // hexagon. After scaling, d = (0.4, 0) gives hex of about 0.88, just past the rim peak at
        // 0.86, where inside drops from 1 to 0 between 0.86 and 0.9.
        for (int k = 0; k < 3; ++k) {
            const float a = kPi / 3 * k;
            hex = std::max(hex, std::fabs(d.x * std::cos(a) + d.y * std::sin(a)));
        }
        hex *= 2.0f / 0.866f * 0.95f;
        const float inside = 1.0f - smoothstep(0.86f, 0.9f, hex);
        const float rim = std::exp(-(hex - 0.86f) * (hex - 0.86f) / 0.002f);
        const float v = inside * (0.18f + 0.2f * hex * hex) + rim * 0.45f;
        return glm::vec4(v * 0.7f, v * 0.85f, v, 1.0f);
    });
    return image;
}

Image flareStar()
{
    // The engine flare: a small bright star burst with four long and four short spikes.
    Image image(128, 128, 3);
    Paint::fill(image, [&](float x, float y) {
        const glm::vec2 d(x - 0.5f, y - 0.5f);
        const float r = glm::length(d) * 2.0f;
        const float core = std::exp(-r * r / 0.006f);
        const float ax = std::fabs(d.x) * 2.0f, ay = std::fabs(d.y) * 2.0f;
        // Each axis spike falls off sharply across its axis (0.015) and slowly along it (0.4).
        const float spikes = std::exp(-ay / 0.015f) * std::exp(-ax / 0.4f) + std::exp(-ax / 0.015f) * std::exp(-ay / 0.4f);
        // u and v measure across the two diagonals. The diagonal spikes decay faster along their
        // length (0.18) and are weighted 0.4, which makes them the short ones.
        const float u = std::fabs(d.x + d.y) * 1.414f, v = std::fabs(d.x - d.y) * 1.414f;
        const float diagonals = 0.4f * (std::exp(-u / 0.012f) * std::exp(-v / 0.18f) + std::exp(-v / 0.012f) * std::exp(-u / 0.18f));
        const float glow = std::exp(-r * r / 0.06f) * 0.3f;
        const float fade = 1.0f - smoothstep(0.85f, 1.0f, r);
        const float i = (core + spikes + diagonals + glow) * fade;
        // Scaling red and green by 0.9 and 0.95 tints the burst slightly blue; each channel is
        // capped separately.
        return glm::vec4(std::min(1.0f, i * 0.9f), std::min(1.0f, i * 0.95f), std::min(1.0f, i), 1.0f);
    });
    return image;
}

Image particleDisc()
{
    Image image(64, 64, 2);
    Paint::fill(image, [](float x, float y) {
        const float r = glm::length(glm::vec2(x - 0.5f, y - 0.5f)) * 2.0f;
        // Alpha is full out to r = 0.55 and falls to zero by r = 0.95; the first channel is always
        // white.
        return glm::vec4(1.0f, 1.0f - smoothstep(0.55f, 0.95f, r), 0, 0);
    });
    return image;
}

Image particleDot()
{
    Image image(64, 64, 2);
    Paint::fill(image, [](float x, float y) {
        const float r = glm::length(glm::vec2(x - 0.5f, y - 0.5f)) * 2.0f;
        // A Gaussian that is about 0.37 at r = 0.5, forced to zero between r = 0.85 and the edge.
        return glm::vec4(1.0f, std::exp(-r * r * 4.0f) * (1.0f - smoothstep(0.85f, 1.0f, r)), 0, 0);
    });
    return image;
}

Image particleStar(bool smiling)
{
    // A soft star with a face cut out of it: two eyes and a smile or a frown.
    const auto outline = star(0.47f, 0.21f);
    // The mask is true inside the star except in two eye discs of radius 0.035 and the mouth arc.
    const Image mask = Paint::coverage(64, 64, [&](float x, float y) {
        if (!Paint::insidePolygon(outline, {x, y})) return false;
        const glm::vec2 p(x, y);
        if (glm::length(p - glm::vec2(0.43f, 0.47f)) < 0.035f || glm::length(p - glm::vec2(0.57f, 0.47f)) < 0.035f)
            return false;
        // The mouth: an arc below the eyes, bending up for a smile and down for a frown.
        const glm::vec2 centre = smiling ? glm::vec2(0.5f, 0.5f) : glm::vec2(0.5f, 0.72f);
        const float r = glm::length(p - centre);
        const bool below = smiling ? p.y > centre.y + 0.04f : p.y < centre.y - 0.04f;
        // The mouth is a band of the circle of radius 0.12 (plus or minus 0.022) around centre,
        // narrowed to within 0.1 of x = 0.5. Smiling keeps only the part beyond y = 0.54 around
        // (0.5, 0.5). Frowning keeps only the part before y = 0.68 around (0.5, 0.72).
        return !(below && std::fabs(r - 0.12f) < 0.022f && std::fabs(p.x - 0.5f) < 0.1f);
    });
    // A blur of 1 softens the cut edges of the mask with a 3x3 Gaussian.
    return greyAlpha(mask, 1.0f);
}

Image particleTriangle()
{
    const std::vector<glm::vec2> triangle = {{0.5f, 0.08f}, {0.93f, 0.84f}, {0.07f, 0.84f}};
    return greyAlpha(Paint::coverage(64, 64, [&](float x, float y) { return Paint::insidePolygon(triangle, {x, y}); }), 1.0f);
}

}
