#pragma once

#include "Font/Segment.h"

// A quadratic Bezier piece with one control point.
class ConicSegment : public Segment
{
public:
    // Deepest halving of a parameter interval while flattening: a piece never
    // yields more than 2^kMaxDepth + 1 points, whatever the tolerance.
    static constexpr int kMaxDepth = 10;

    ConicSegment(glm::vec2 start, glm::vec2 control, glm::vec2 end) : Segment(start, end), mControl(control) {}

    // Adaptive flattening: an interval is halved until the detour through its
    // midpoint exceeds the straight chord by less than the tolerance, or it
    // has been halved kMaxDepth times. A tolerance that is not positive (or not
    // a number) flattens to the depth limit.
    void interpolate(std::vector<glm::vec2>& points, float tolerance) const override;

    virtual glm::vec2 eval(float t) const;

    glm::vec2 mControl;
};
