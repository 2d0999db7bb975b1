#pragma once

#include "Settings/AttributeManager.h"

#include <cstddef>
#include <functional>
#include <string>

// Hands work from other threads to the main thread. Attributes and their observers
// belong to the main thread, so a worker thread (an online highscore request, say)
// posts the change here, and the main thread runs what was posted once per frame.
class MainThreadQueue
{
public:
    MainThreadQueue() = delete;

    // Any thread: queues the task.
    static void post(std::function<void()> task);

    // Any thread: queues setting the named attribute to the value.
    template <typename T>
    static void postSet(const std::string& name, T value)
    {
        post([name, value = std::move(value)] {
            if (auto attribute = AttributeManager::get<T>(name))
                attribute->set(value);
        });
    }

    // Main thread: runs the tasks queued so far, oldest first, and answers how many
    // ran. Tasks that they queue in turn wait for the next call.
    static std::size_t runPending();
};
