#pragma once

// Describes which values a setting admits. Descriptors are shared and never change
// once a setting holds them.
template <typename T>
class DataDescriptor
{
public:
    virtual ~DataDescriptor() = default;
};
