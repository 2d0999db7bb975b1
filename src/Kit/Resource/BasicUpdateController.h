#pragma once

#include <memory>

namespace Kit::Resource {

// Refreshes a resource in place: update() reloads it when its source changed
// and answers whether it did. Every holder of the resource sees the new content.
template <typename T>
class BasicUpdateController
{
public:
    virtual ~BasicUpdateController() = default;
    virtual bool update(std::shared_ptr<T>& resource) = 0;
};

} // namespace Kit::Resource
