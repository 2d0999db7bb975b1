// Flattening one contour of a glyph outline into points.
#include "Font/ConicSegment.h"
#include "Font/CubicSegment.h"
#include "Font/FontGeometrizer.h"

#include <memory>

namespace FontGeometrizer {

namespace {

enum class Tag { On, Conic, Cubic };

struct ContourPoint
{
    glm::vec2 point;
    Tag tag;
};

Tag tagOf(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON:
        return Tag::On;
    case FT_CURVE_TAG_CUBIC:
        return Tag::Cubic;
    default:
        return Tag::Conic;
    }
}

// The contour's points in order, starting at an on-curve point. A contour of
// control points only (allowed for quadratic outlines) starts at the implied
// on-curve point midway between its first two points.
std::vector<ContourPoint> contourFromOnCurvePoint(const FT_Outline& outline, int first, int last)
{
    std::vector<ContourPoint> points;
    for (int i = first; i <= last; ++i)
        points.push_back({glm::vec2(float(outline.points[i].x), float(outline.points[i].y)), tagOf(outline.tags[i])});
    std::size_t start = 0;
    while (start < points.size() && points[start].tag != Tag::On)
        ++start;
    if (start == points.size()) {
        if (points.size() == 1) {
            points[0].tag = Tag::On;
            start = 0;
        } else {
            points.insert(points.begin() + 1, {0.5f * (points[0].point + points[1].point), Tag::On});
            start = 1;
        }
    }
    std::vector<ContourPoint> rotated(points.begin() + std::ptrdiff_t(start), points.end());
    rotated.insert(rotated.end(), points.begin(), points.begin() + std::ptrdiff_t(start));
    return rotated;
}

// The pieces of the contour, in order; the last one ends on the start point.
std::vector<std::unique_ptr<Segment>> piecesOf(const std::vector<ContourPoint>& points)
{
    std::vector<std::unique_ptr<Segment>> pieces;
    const std::size_t n = points.size();
    // Positions count from the start point (0) to the start point again (n);
    // a piece that would run past it ends there.
    auto at = [&](std::size_t position) -> const ContourPoint& { return points[position % n]; };
    std::size_t d = 0;
    while (d < n) {
        const std::size_t e = d + 1;
        if (e >= n || at(e).tag == Tag::On) {
            pieces.push_back(std::make_unique<Segment>(at(d).point, at(e).point));
            d = e;
        } else if (at(e).tag == Tag::Cubic) {
            const std::size_t end = std::min(e + 2, n);
            const glm::vec2 control2 = e + 1 < n ? at(e + 1).point : at(n).point;
            pieces.push_back(std::make_unique<CubicSegment>(at(d).point, at(e).point, control2, at(end).point));
            d = end;
        } else {
            glm::vec2 from = at(d).point;
            std::size_t control = e;
            for (;;) {
                const std::size_t f = control + 1;
                const bool closes = f >= n || at(f).tag == Tag::On;
                const glm::vec2 to = closes ? at(f).point : 0.5f * (at(control).point + at(f).point);
                pieces.push_back(std::make_unique<ConicSegment>(from, at(control).point, to));
                if (closes) {
                    d = std::min(f, n);
                    break;
                }
                from = to;
                control = f;
            }
        }
    }
    return pieces;
}

} // namespace

void interpolate(const FT_Outline& outline, int contour, std::vector<glm::vec2>& vertices, IndexList& indices,
                 float tolerance)
{
    indices.clear();
    const int first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
    const int last = outline.contours[contour];
    if (last < first || first < 0 || last >= outline.n_points)
        return;
    const std::vector<ContourPoint> points = contourFromOnCurvePoint(outline, first, last);
    std::vector<glm::vec2> flat;
    for (const auto& piece : piecesOf(points)) {
        flat.clear();
        piece->interpolate(flat, tolerance);
        for (std::size_t i = 1; i < flat.size(); ++i) {
            indices.push_back(std::uint32_t(vertices.size()));
            vertices.push_back(flat[i]);
        }
    }
}

} // namespace FontGeometrizer
