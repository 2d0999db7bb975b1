/*
 * Keeps one process-wide queue of tasks behind a mutex: post adds tasks from any thread, and
 * runPending takes and runs them on the main thread.
 */
#include "Settings/MainThreadQueue.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct Queue
{
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

Queue& queue()
{
    static Queue sQueue;
    return sQueue;
}

} // namespace

void MainThreadQueue::post(std::function<void()> task)
{
    // An empty function is dropped here, so runPending never calls an empty target.
    if (!task)
        return;
    std::lock_guard lock(queue().mutex);
    queue().tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::runPending()
{
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(queue().mutex);
        // Swapping under the lock and running after it is released lets a task post again without
        // deadlocking.
        ready.swap(queue().tasks);
    }
    for (auto& task : ready)
        task();
    return ready.size();
}
