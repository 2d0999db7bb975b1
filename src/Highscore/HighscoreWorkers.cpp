/*
 * Keeps both counters under one mutex in a function-local static. finished() wakes every waiter,
 * and each wait function checks its own counter again whenever it wakes.
 */
#include "Highscore/HighscoreWorkers.h"

#include <condition_variable>
#include <mutex>

namespace {

struct Count
{
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t running = 0;
    std::size_t submissions = 0;
};

Count& count()
{
    static Count sCount;
    return sCount;
}

} // namespace

void HighscoreWorkers::starting(bool submission)
{
    std::lock_guard lock(count().mutex);
    ++count().running;
    if (submission)
        ++count().submissions;
}

void HighscoreWorkers::finished(bool submission)
{
    Count& c = count();
    std::lock_guard lock(c.mutex);
    // The counters never go below zero, even for an unmatched finished() call.
    if (c.running > 0)
        --c.running;
    if (submission && c.submissions > 0)
        --c.submissions;
    c.changed.notify_all();
}

std::size_t HighscoreWorkers::running()
{
    std::lock_guard lock(count().mutex);
    return count().running;
}

std::size_t HighscoreWorkers::runningSubmissions()
{
    std::lock_guard lock(count().mutex);
    return count().submissions;
}

bool HighscoreWorkers::waitAll(std::chrono::milliseconds limit)
{
    Count& c = count();
    std::unique_lock lock(c.mutex);
    // wait_for with a predicate returns the predicate's value at the end, so a count that reaches
    // zero as time runs out still gives true; a zero limit checks only once.
    return c.changed.wait_for(lock, limit, [&] { return c.running == 0; });
}

bool HighscoreWorkers::waitForSubmissions(std::chrono::milliseconds limit)
{
    Count& c = count();
    std::unique_lock lock(c.mutex);
    return c.changed.wait_for(lock, limit, [&] { return c.submissions == 0; });
}
