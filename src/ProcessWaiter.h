#pragma once

#include <chrono>
#include <functional>

// Waits for another process (an earlier instance of the game) to end: tests
// every 50 ms whether it still exists and goes on once it is gone and at least
// four waits have passed. A process that does not end within the time limit
// is given up on with a warning, so a wrong number cannot hold the game forever.
class ProcessWaiter
{
public:
    using Clock = std::chrono::steady_clock;

    ProcessWaiter();

    // Returns true when the process ended, false when the wait gave up.
    bool wait(long long processId);

    // Whether the process still runs: it exists and has not ended. A process
    // that has ended but is not yet reaped by its parent (a zombie) has ended.
    static bool running(long long processId);

    // Replaceable for tests: the existence test, the sleep and the clock.
    std::function<bool(long long)> exists;
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<Clock::time_point()> now;

    std::chrono::milliseconds interval{50};
    std::chrono::seconds limit{60};
};
