/*
 * Flattened to its two ends alone; the tolerance goes unused.
 */
#include "Font/Segment.h"

void Segment::interpolate(std::vector<glm::vec2>& points, float) const
{
    points.push_back(mStart);
    points.push_back(mEnd);
}
