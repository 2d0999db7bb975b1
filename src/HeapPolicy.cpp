/*
 * Tunes the C library allocator through mallopt and hands free heap pages back with malloc_trim.
 * The pages are returned either after a loading step, with resident figures logged before and
 * after, or on a timer driven by the frame loop.
 */
#include "HeapPolicy.h"

#include "Kit/Utils/Log.h"
#include "StartupTrace.h"

#include <chrono>
#include <cstdio>

#include <malloc.h>

void HeapPolicy::configure()
{
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_ARENA_MAX, kArenas);
}

double HeapPolicy::release(const std::string& after)
{
    const double before = StartupTrace::residentMegabytes();
    malloc_trim(0);
    const double now = StartupTrace::residentMegabytes();
    // Clamped at 0 when residency grew in the meantime. For example, 410.0 MB before and 412.5 MB
    // after give 0.
    const double freed = before > now ? before - now : 0.0;
    char figures[96];
    std::snprintf(figures, sizeof figures, " freed %.1f MB, resident %.1f MB", freed, now);
    Kit::Utils::debug() << "Memory: " << after << figures << std::endl;
    return freed;
}

void HeapPolicy::tick()
{
    using Clock = std::chrono::steady_clock;
    // Initialised on the first call, so the first timed trim comes kPeriodSeconds after that call
    // rather than at start-up.
    static Clock::time_point last = Clock::now();
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - last).count() < kPeriodSeconds)
        return;
    last = now;
    malloc_trim(0);
}
