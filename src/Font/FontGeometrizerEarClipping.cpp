// Ear clipping of one closed polygon (clockwise with y up).
#include "Font/Barycentric.h"
#include "Font/FontGeometrizer.h"

#include <iterator>
#include <limits>
#include <list>

namespace FontGeometrizer {

namespace {

using Entry = std::list<std::uint32_t>::iterator;

Entry nextOf(std::list<std::uint32_t>& list, Entry e)
{
    ++e;
    return e == list.end() ? list.begin() : e;
}

// Positive for a right turn at b (a convex corner of a clockwise polygon);
// not a number where two of the points coincide.
double cornerScore(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c)
{
    const glm::dvec2 ab = b - a;
    const glm::dvec2 bc = c - b;
    const double lab = glm::length(ab);
    const double lbc = glm::length(bc);
    if (lab == 0.0 || lbc == 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    const glm::dvec2 d1 = ab / lab;
    const glm::dvec2 d2 = bc / lbc;
    return d1.y * d2.x - d2.y * d1.x;
}

// Strictly inside the triangle (b; c, a) or on its far edge: an entry that
// repeats a corner (a bridge) does not block the ear.
bool insideEar(glm::dvec2 b, glm::dvec2 c, glm::dvec2 a, glm::dvec2 p)
{
    const auto uv = barycentric(b, c - b, a - b, p);
    return uv && uv->x > 0.0 && uv->y > 0.0 && uv->x + uv->y <= 1.0;
}

} // namespace

void triangulateOutline(IndexList outline, const std::vector<glm::vec2>& vertices,
                        std::vector<triangle_t>& triangles)
{
    triangles.clear();
    std::list<std::uint32_t> list(outline.begin(), outline.end());
    if (list.size() < 3)
        return;
    auto point = [&](Entry e) { return glm::dvec2(vertices[*e]); };

    Entry a = list.begin();
    Entry b = nextOf(list, a);
    Entry c = nextOf(list, b);
    Entry passStart = a;
    Entry best = a;
    double bestScore = -std::numeric_limits<double>::infinity();
    auto startPass = [&] {
        passStart = a;
        best = a;
        bestScore = -std::numeric_limits<double>::infinity();
    };

    while (list.size() > 2) {
        const double score = cornerScore(point(a), point(b), point(c));
        if (score > bestScore) {
            bestScore = score;
            best = a;
        }
        if (score >= 0.0) {
            bool blocked = false;
            const Entry stop = a;
            for (Entry p = nextOf(list, c); p != stop; p = nextOf(list, p)) {
                if (insideEar(point(b), point(c), point(a), point(p))) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) {
                triangles.push_back({*c, *b, *a});
                list.erase(b);
                b = nextOf(list, a);
                c = nextOf(list, b);
                startPass();
                continue;
            }
        }
        a = nextOf(list, a);
        b = nextOf(list, b);
        c = nextOf(list, c);
        if (a == passStart) {
            // A whole round without an ear: drop the most convex corner's entry.
            if (best == a)
                a = nextOf(list, a);
            list.erase(best);
            if (list.size() < 3)
                break;
            b = nextOf(list, a);
            c = nextOf(list, b);
            startPass();
        }
    }
}

} // namespace FontGeometrizer
