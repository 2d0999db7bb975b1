#pragma once

#include <cstdint>

// Where the profiler takes its times from: GPU timestamp queries and the
// processor clock. The game uses OpenGL's timer queries (GLProfilerTimeSource);
// tests put in a source of their own.
class ProfilerTimeSource
{
public:
    virtual ~ProfilerTimeSource() = default;

    virtual unsigned createQuery() = 0;
    virtual void deleteQuery(unsigned query) = 0;
    // Records the GPU time into the query once the GPU gets there.
    virtual void recordTimestamp(unsigned query) = 0;
    virtual bool resultAvailable(unsigned query) = 0;
    // The recorded GPU time in nanoseconds.
    virtual std::uint64_t timestamp(unsigned query) = 0;
    // The processor time of the process in microseconds.
    virtual std::int64_t processorClock() = 0;
};
