/*
 * Flattens a quadratic Bezier piece by refining a linked list of parameter samples between its
 * ends, with eval giving each midpoint. A subclass that overrides eval is flattened the same way.
 */
#include "Font/ConicSegment.h"

#include <algorithm>
#include <iterator>
#include <list>

namespace {
struct Sample
{
    float t;
    glm::vec2 point;
    int depth;
};
} // namespace

void ConicSegment::interpolate(std::vector<glm::vec2>& points, float tolerance) const
{
    std::list<Sample> samples{{0.0f, mStart, 0}, {1.0f, mEnd, 0}};
    auto a = samples.begin();
    while (std::next(a) != samples.end()) {
        auto b = std::next(a);
        // The new midpoint is one deeper than the deeper neighbour, so depth counts the halvings
        // of its interval.
        const int depth = std::max(a->depth, b->depth);
        const float tm = 0.5f * (a->t + b->t);
        const glm::vec2 m = eval(tm);
        const float excess = glm::length(m - a->point) + glm::length(b->point - m) - glm::length(b->point - a->point);
        if (tolerance > excess || depth >= kMaxDepth) {
            // Moving on only when an interval is accepted refines the left half first, so the list
            // stays ordered by t and list inserts keep the iterators valid.
            a = b;
            continue;
        }
        samples.insert(b, Sample{tm, m, depth + 1});
    }
    for (const Sample& s : samples)
        points.push_back(s.point);
}

glm::vec2 ConicSegment::eval(float t) const
{
    const float u = 1.0f - t;
    return u * u * mStart + 2.0f * u * t * mControl + t * t * mEnd;
}
