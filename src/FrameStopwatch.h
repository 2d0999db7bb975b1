#pragma once

#include <chrono>

// A wall-clock stopwatch in whole milliseconds (monotonic).
class FrameStopwatch
{
public:
    void start() { mStart = std::chrono::steady_clock::now(); }

    long long elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - mStart)
            .count();
    }

    // The whole milliseconds since the last start, and starts again.
    long long restart()
    {
        const auto now = std::chrono::steady_clock::now();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - mStart).count();
        mStart = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};
