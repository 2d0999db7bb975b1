/*
 * Checks that work posted from any thread waits in a queue until the main thread calls runPending.
 * runPending runs what was queued, answers how many tasks it ran and leaves tasks posted during
 * the run for the next call. postSet queues a set of a named attribute, so its listeners fire on
 * the thread that drains the queue.
 */
#include "Settings/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MainThreadQueue, WorkerResultsReachTheAttributesOnTheMainThread)
{
    const int workers = 4;
    const int perWorker = 200;
    auto text = AttributeManager::get<std::string>("QueueTest.Line");
    struct Watcher
    {
        // Captures the id of the thread that builds the watcher, which is the test's own thread.
        std::thread::id main = std::this_thread::get_id();
        int calls = 0;
        bool allOnMain = true;
        void onChange(const std::string&)
        {
            ++calls;
            allOnMain = allOnMain && std::this_thread::get_id() == main;
        }
    } watcher;
    text->changed.connect(Signals::bind(&watcher, &Watcher::onChange));

    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([w] {
            for (int i = 0; i < perWorker; ++i)
                MainThreadQueue::postSet<std::string>("QueueTest.Line", std::to_string(w) + ":" + std::to_string(i));
            // The Done names are never looked up beforehand, yet after the run each of them reads
            // 1.
            MainThreadQueue::postSet<unsigned long>("QueueTest.Done" + std::to_string(w), 1ul);
        });
    // join waits until every post has finished, so the queue holds all of them when runPending
    // starts.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(watcher.calls, 0); // nothing happens before the main thread asks

    // 4 workers × (200 lines + 1 done flag) = 804 tasks, of which 800 reach the text listener.
    EXPECT_EQ(MainThreadQueue::runPending(), static_cast<std::size_t>(workers * (perWorker + 1)));
    EXPECT_EQ(watcher.calls, workers * perWorker);
    EXPECT_TRUE(watcher.allOnMain);
    for (int w = 0; w < workers; ++w)
        EXPECT_EQ(AttributeManager::get<unsigned long>("QueueTest.Done" + std::to_string(w))->value, 1ul);
    text->changed.disconnect(Signals::bind(&watcher, &Watcher::onChange));
}

TEST(MainThreadQueue, TasksQueuedWhileRunningWaitForTheNextRound)
{
    int ran = 0;
    MainThreadQueue::post([&] {
        ++ran;
        MainThreadQueue::post([&] { ran += 10; });
    });
    // A null task is dropped, so the first run counts only the outer task.
    MainThreadQueue::post(nullptr); // ignored
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
    EXPECT_EQ(ran, 1);
    // The task posted from inside the first run runs only now, adding 10.
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
    EXPECT_EQ(ran, 11);
    // A name of another type is skipped without harm.
    AttributeManager::get<int>("QueueTest.Number");
    MainThreadQueue::postSet<std::string>("QueueTest.Number", "text");
    // The mistyped postSet still counts as one task run, and the second run finds the queue empty.
    EXPECT_EQ(MainThreadQueue::runPending(), 1u);
    EXPECT_EQ(MainThreadQueue::runPending(), 0u);
}
