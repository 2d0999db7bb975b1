#include "StartupTrace.h"

#include "Kit/Utils/Log.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point> zero;
Clock::time_point previous;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

void StartupTrace::begin()
{
    zero = Clock::now();
    previous = *zero;
}

double StartupTrace::elapsedMilliseconds()
{
    if (!zero)
        begin();
    return milliseconds(Clock::now() - *zero);
}

void StartupTrace::mark(const std::string& what)
{
    if (!zero)
        begin();
    const Clock::time_point now = Clock::now();
    char figures[64];
    std::snprintf(figures, sizeof figures, " at %.1f ms (+%.1f ms)", milliseconds(now - *zero),
                  milliseconds(now - previous));
    Kit::Utils::debug() << "Start-up: " << what << figures << std::endl;
    previous = now;
}
