#pragma once

#include "World/SPOctree.h"

// A plane a*x + b*y + c*z + d = 0; points with a positive value lie on its inner side.
struct SPOctree::Plane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    double d = 0.0;
};
