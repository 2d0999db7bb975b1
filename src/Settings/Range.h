#pragma once

#include "Settings/DataDescriptor.h"

// Bounds and step of a numeric setting.
template <typename T>
class Range : public DataDescriptor<T>
{
public:
    Range(const T& minimum, const T& maximum, const T& step) : minimum(minimum), maximum(maximum), step(step) {}

    T minimum;
    T maximum;
    T step;
};
