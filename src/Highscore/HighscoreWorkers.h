#pragma once

#include <chrono>
#include <cstddef>

// Counts the highscore requests that run on worker threads, so that the end of the
// program can wait for them (bounded) before libcurl is cleaned up. Submissions are
// counted apart as well: only they are worth waiting for at the end.
class HighscoreWorkers
{
public:
    HighscoreWorkers() = delete;

    // Before a worker is started.
    static void starting(bool submission);
    // As the last thing a worker does (or when it could not start).
    static void finished(bool submission);

    static std::size_t running();
    static std::size_t runningSubmissions();

    // Waits until no worker runs or the time is up; true when none runs.
    static bool waitAll(std::chrono::milliseconds limit);
    // Waits until no submission runs or the time is up; true when none runs.
    static bool waitForSubmissions(std::chrono::milliseconds limit);
};
