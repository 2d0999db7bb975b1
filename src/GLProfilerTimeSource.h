#pragma once

#include "ProfilerTimeSource.h"

// OpenGL timestamp queries and the C library's processor clock. Without a
// current context no query is made or read (the GPU time stays 0). Query objects
// are only deleted while an OpenGL context is current; without one they went
// away with their context.
class GLProfilerTimeSource : public ProfilerTimeSource
{
public:
    unsigned createQuery() override;
    void deleteQuery(unsigned query) override;
    void recordTimestamp(unsigned query) override;
    bool resultAvailable(unsigned query) override;
    std::uint64_t timestamp(unsigned query) override;
    std::int64_t processorClock() override;
};
