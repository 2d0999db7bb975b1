#include "MemInfo.h"
#include "ThreadHelper.h"
#include "TorunaTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::int64_t fakeClock = 0;
std::int64_t readFakeClock()
{
    return fakeClock;
}
} // namespace

TEST(TorunaTime, CountsWholeMillisecondsFromTheLastStart)
{
    fakeClock = 1000;
    TorunaTime time(&readFakeClock);
    time.start();
    fakeClock += 2500;
    EXPECT_EQ(time.elapsed(), 2);
    fakeClock += 999;
    EXPECT_EQ(time.elapsed(), 3) << "the start point does not move";
    time.restart();
    EXPECT_EQ(time.elapsed(), 0);
    fakeClock += 40000;
    EXPECT_EQ(time.elapsed(), 40);
}

TEST(TorunaTime, MeasuresProcessorTime)
{
    TorunaTime time;
    time.start();
    const std::int64_t begin = TorunaTime::processorClock();
    volatile double sink = 0;
    while (TorunaTime::processorClock() - begin < 5000)
        sink = sink + 1.0;
    EXPECT_GE(time.elapsed(), 5);
}

TEST(ThreadHelper, RunsTheFunctionWithItsArgument)
{
    std::atomic<int> value{0};
    {
        ThreadHelper thread(
            [](void* argument) -> void* {
                static_cast<std::atomic<int>*>(argument)->store(42);
                return nullptr;
            },
            &value);
        EXPECT_EQ(thread.result(), 0);
        thread.join();
        thread.join(); // a second join does nothing
    }
    EXPECT_EQ(value.load(), 42);
}

TEST(ThreadHelper, ThreadRunsOnAfterItsHelperIsGone)
{
    static std::atomic<bool> go{false};
    static std::atomic<bool> finished{false};
    {
        ThreadHelper thread(
            [](void*) -> void* {
                while (!go)
                    std::this_thread::yield();
                finished = true;
                return nullptr;
            },
            nullptr);
        EXPECT_EQ(thread.result(), 0);
    } // detached here, still running
    go = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(finished.load());
}

TEST(MemInfo, LineShowsWholeMegabytes)
{
    EXPECT_EQ(MemInfo::formatLine(786432, 2097152, 1048576),
              "TexMemory: 768MB Free 2048MB total 256MB gain\n");
    EXPECT_EQ(MemInfo::formatLine(1023, 1023, 1023), "TexMemory: 0MB Free 0MB total 0MB gain\n");
    EXPECT_EQ(MemInfo::formatLine(0, 0, 0), "TexMemory: 0MB Free 0MB total 0MB gain\n");
}

TEST(MemInfo, GainNeverWrapsWhenMoreIsFreeThanAtTheStart)
{
    EXPECT_EQ(MemInfo::formatLine(2048 * 1024, 4096 * 1024, 1024 * 1024),
              "TexMemory: 2048MB Free 4096MB total 0MB gain\n");
}
