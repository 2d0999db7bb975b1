// A glyph outline into oriented contours and fill triangles: widest contour
// first, each contour either a new outer contour or a hole bridged into the
// component whose triangles hold its rightmost point.
#include "Font/Barycentric.h"
#include "Font/FontGeometrizer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace FontGeometrizer {

namespace {

// Used for sorting contours widest first. A contour's holes lie inside it and so are narrower,
// which means the enclosing contour has already been processed when its hole arrives.
float widthOf(const IndexList& list, const std::vector<glm::vec2>& vertices)
{
    if (list.empty())
        return 0.0f;
    float lo = vertices[list[0]].x;
    float hi = lo;
    for (std::uint32_t i : list) {
        lo = std::min(lo, vertices[i].x);
        hi = std::max(hi, vertices[i].x);
    }
    return hi - lo;
}

// Position in the list of the first vertex with the largest (or smallest) x.
std::size_t extremeX(const IndexList& list, const std::vector<glm::vec2>& vertices, bool largest)
{
    // Ties keep the earlier position. For an empty list this gives 0, which callers avoid by
    // skipping empty contours.
    std::size_t found = 0;
    for (std::size_t k = 1; k < list.size(); ++k) {
        const float x = vertices[list[k]].x;
        const float best = vertices[list[found]].x;
        if (largest ? x > best : x < best)
            found = k;
    }
    return found;
}

// Edges and corners count as inside; a triangle without area holds nothing.
bool triangleContains(const std::vector<glm::vec2>& vertices, const triangle_t& t, glm::vec2 p)
{
    const glm::vec2 origin = vertices[t.a];
    const auto uv = barycentric(glm::dvec2(0.0), glm::dvec2(vertices[t.c] - origin), glm::dvec2(vertices[t.b] - origin),
                                glm::dvec2(p - origin));
    return uv && uv->x >= 0.0 && uv->y >= 0.0 && uv->x + uv->y <= 1.0;
}

// Angle between +y and the direction from one point to another.
double angleFromUp(glm::vec2 from, glm::vec2 to)
{
    // The result lies between 0 (straight up) and pi (straight down). Coincident points give 0.
    const glm::dvec2 d = glm::dvec2(to - from);
    const double length = glm::length(d);
    if (length == 0.0)
        return 0.0;
    return std::acos(std::clamp(d.y / length, -1.0, 1.0));
}

// The triangle's vertex with the largest x, as the bridge end of a hole.
std::uint32_t bridgeVertex(const std::vector<glm::vec2>& vertices, const triangle_t& t)
{
    // Equal x values favour the later of the compared vertices. For example, x0 == x1 picks b
    // unless c is larger.
    const float x0 = vertices[t.a].x, x1 = vertices[t.b].x, x2 = vertices[t.c].x;
    if (x0 > x1)
        return x2 > x0 ? t.c : t.a;
    return x2 > x1 ? t.c : t.b;
}

} // namespace

void triangulate(FT_OutlineGlyph glyph, std::vector<glm::vec2>& vertices, std::vector<IndexList>& outlines,
                 std::vector<triangle_t>& triangles, float tolerance)
{
    triangulate(glyph->outline, vertices, outlines, triangles, tolerance);
}

void triangulate(const FT_Outline& outline, std::vector<glm::vec2>& vertices, std::vector<IndexList>& outlines,
                 std::vector<triangle_t>& triangles, float tolerance)
{
    // Vertices and outlines are rebuilt here, but triangles are only appended to.
    vertices.clear();
    // A negative contour count is treated as none.
    const std::size_t contours = outline.n_contours > 0 ? std::size_t(outline.n_contours) : 0;
    outlines.assign(contours, IndexList());
    std::vector<float> widths(contours);
    for (std::size_t c = 0; c < contours; ++c) {
        interpolate(outline, int(c), vertices, outlines[c], tolerance);
        widths[c] = widthOf(outlines[c], vertices);
    }
    std::vector<std::size_t> order(contours);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The sort is stable, so contours of equal width keep their file order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return widths[a] > widths[b]; });

    std::vector<connected_component_t> components;
    for (std::size_t c : order) {
        IndexList& contour = outlines[c];
        if (contour.empty())
            continue;
        // u is the contour's rightmost point. If it lies in a triangle of an existing component,
        // the contour is a hole of that component.
        const std::uint32_t u = contour[extremeX(contour, vertices, true)];

        connected_component_t* host = nullptr;
        const triangle_t* holder = nullptr;
        for (auto& component : components) {
            for (const triangle_t& t : component.triangles) {
                if (triangleContains(vertices, t, vertices[u])) {
                    holder = &t;
                    break;
                }
            }
            if (holder) {
                host = &component;
                break;
            }
        }

        // This is an orientation test at the leftmost point l. With y up, a clockwise contour
        // leaves l upward. For example, l=(0,0), next n=(1,1) gives pi/4 and previous p=(1,-1)
        // gives 3pi/4, so alphaN < alphaP means clockwise.
        const std::size_t left = extremeX(contour, vertices, false);
        const glm::vec2 l = vertices[contour[left]];
        const glm::vec2 p = vertices[contour[(left + contour.size() - 1) % contour.size()]];
        const glm::vec2 n = vertices[contour[(left + 1) % contour.size()]];
        const double alphaP = angleFromUp(l, p);
        const double alphaN = angleFromUp(l, n);

        if (!host) {
            // Outer contours are made clockwise.
            if (alphaN > alphaP)
                std::reverse(contour.begin(), contour.end());
            components.push_back({contour, {}});
            host = &components.back();
        } else {
            const std::uint32_t b = bridgeVertex(vertices, *holder);
            // Holes are made counter-clockwise.
            if (alphaN <= alphaP)
                std::reverse(contour.begin(), contour.end());
            // The hole is rotated to run from u back to u, then b is appended. Inserting it after
            // b turns [.., b, x, ..] into [.., b, u, h1, h2, u, b, x, ..], a zero-width cut. If b
            // is not in the outline, the cut goes at the end.
            const auto at = std::find(contour.begin(), contour.end(), u);
            IndexList bridged(at, contour.end());
            bridged.insert(bridged.end(), contour.begin(), at + 1);
            bridged.push_back(b);
            auto r = std::find(host->outline.begin(), host->outline.end(), b);
            if (r != host->outline.end())
                ++r;
            host->outline.insert(r, bridged.begin(), bridged.end());
        }
        // The whole component is re-triangulated after every contour, replacing its triangles, so
        // later holes are tested against the current fill.
        triangulateOutline(host->outline, vertices, host->triangles);
    }

    // Triangles are collected in component creation order, which is widest outer contour first.
    for (const auto& component : components)
        triangles.insert(triangles.end(), component.triangles.begin(), component.triangles.end());
}

} // namespace FontGeometrizer
