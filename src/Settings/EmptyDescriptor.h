#pragma once

#include "Settings/DataDescriptor.h"

// Marks a setting registered without options or range.
template <typename T>
class EmptyDescriptor : public DataDescriptor<T>
{
};
