/*
 * Runs a task at once on the building thread or queues it, dropping a queued task whose gate is
 * gone.
 */
#include "GUI/MainThreadGate.h"

#include "Settings/MainThreadQueue.h"

namespace GUI {

void MainThreadGate::run(std::function<void()> task)
{
    if (!task)
        return;
    if (onOwnerThread()) {
        task();
        return;
    }
    MainThreadQueue::post([alive = std::weak_ptr<char>(mAlive), task = std::move(task)] {
        if (!alive.expired())
            task();
    });
}

} // namespace GUI
