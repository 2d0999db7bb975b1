/*
 * Times start-up for the log: two file-scope time points hold the start and the last mark, and
 * each mark prints the time since both together with the resident memory read from
 * /proc/self/statm.
 */
#include "StartupTrace.h"

#include "Kit/Utils/Log.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Empty until begin(), or until the first mark or elapsed query starts the clock.
std::optional<Clock::time_point> zero;
Clock::time_point previous;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

double StartupTrace::residentMegabytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0.0;
    unsigned long size = 0, resident = 0;
    // The second field of statm counts resident pages: 2560 pages of 4096 bytes give 10.0 MB.
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                : 0.0;
}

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
    // snprintf truncates rather than overflows if the figures exceed 96 characters.
    char figures[96];
    std::snprintf(figures, sizeof figures, " at %.1f ms (+%.1f ms), resident %.1f MB",
                  milliseconds(now - *zero), milliseconds(now - previous), residentMegabytes());
    Kit::Utils::debug() << "Start-up: " << what << figures << std::endl;
    // Updated after logging, so the next delta counts from this mark.
    previous = now;
}
