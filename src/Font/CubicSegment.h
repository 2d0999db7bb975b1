#pragma once

#include "Font/ConicSegment.h"

// A cubic Bezier piece: mControl is the first control point, mControl2 the second.
class CubicSegment : public ConicSegment
{
public:
    CubicSegment(glm::vec2 start, glm::vec2 control, glm::vec2 control2, glm::vec2 end)
        : ConicSegment(start, control, end), mControl2(control2)
    {
    }

    glm::vec2 eval(float t) const override;

    glm::vec2 mControl2;
};
