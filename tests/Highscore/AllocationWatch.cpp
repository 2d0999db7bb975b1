/*
 * Replaces the global operator new and delete families so every allocation goes through malloc and
 * free. While an AllocationWatch lives, the largest single request size is recorded in shared
 * atomic globals. The constructor clears the maximum before switching recording on. The destructor
 * switches it off. largest() reads the maximum, which stays readable after the watch ends.
 */
#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> sWatching{false};
std::atomic<std::size_t> sLargest{0};

void* allocate(std::size_t size)
{
    if (sWatching.load(std::memory_order_relaxed)) {
        std::size_t seen = sLargest.load(std::memory_order_relaxed);
        // On failure compare_exchange_weak reloads seen, so the loop only ends once a larger value
        // is stored or size is no longer larger; e.g. seen 100, size 200 stores 200.
        while (size > seen && !sLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which the throwing forms would turn into bad_alloc; asking for
    // one byte avoids that.
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

AllocationWatch::AllocationWatch()
{
    // Cleared before recording starts, so a maximum from an earlier watch never counts here.
    sLargest = 0;
    sWatching = true;
}

AllocationWatch::~AllocationWatch()
{
    sWatching = false;
}

std::size_t AllocationWatch::largest() const
{
    return sLargest;
}

// Every plain and array form, so that each allocation meets its own release.
void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
