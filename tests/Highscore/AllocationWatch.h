#pragma once

#include <cstddef>

// Watches the sizes of the allocations made through operator new (this test program
// replaces it): while a watch lives, the largest single request is kept.
class AllocationWatch
{
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    std::size_t largest() const;
};
