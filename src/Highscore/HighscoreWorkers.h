#pragma once

#include <chrono>
#include <cstddef>

// Counts the highscore requests that run on worker threads, so that the end of the
// program can wait for them (bounded) before libcurl is cleaned up.
class HighscoreWorkers
{
public:
    HighscoreWorkers() = delete;

    // Before a worker is started.
    static void starting();
    // As the last thing a worker does (or when it could not start).
    static void finished();

    static std::size_t running();

    // Waits until no worker runs or the time is up; true when none runs.
    static bool waitAll(std::chrono::milliseconds limit);
};
