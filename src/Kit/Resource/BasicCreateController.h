#pragma once

#include <memory>

namespace Kit::Resource {

// Makes a resource: create() returns the new resource, or null on failure.
template <typename T>
class BasicCreateController
{
public:
    virtual ~BasicCreateController() = default;
    virtual std::shared_ptr<T> create() = 0;
};

} // namespace Kit::Resource
