#pragma once

#include <glm/glm.hpp>

#include <vector>

// A piece of a glyph contour, in font units. A plain Segment is a straight
// line; ConicSegment and CubicSegment are the curved pieces.
class Segment
{
public:
    Segment(glm::vec2 start, glm::vec2 end) : mStart(start), mEnd(end) {}
    virtual ~Segment() = default;

    // Appends the points of the flattened piece, start and end included, so
    // that no point lies further than the tolerance from the curve.
    virtual void interpolate(std::vector<glm::vec2>& points, float tolerance) const;

    glm::vec2 mStart;
    glm::vec2 mEnd;
};
