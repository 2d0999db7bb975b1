/*
 * Checks TorunaTime, ThreadHelper and MemInfo::formatLine. TorunaTime takes an optional clock
 * function: the first test passes readFakeClock and sets microsecond ticks by hand, while the
 * second uses the processor clock. The ThreadHelper tests cover a thread that is joined, one left
 * running when its helper is destroyed, and one that cannot start because the default stack size
 * has been made impossibly large. The MemInfo tests check the whole-megabyte line.
 */
#include "CapturedStdout.h"
#include "MemInfo.h"
#include "ThreadHelper.h"
#include "TorunaTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <thread>

namespace {
// Microseconds returned by readFakeClock; elapsed() turns them into whole milliseconds.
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
    // 2500 microseconds give 2 ms, because the remainder is dropped, not rounded.
    EXPECT_EQ(time.elapsed(), 2);
    fakeClock += 999;
    // 2500 + 999 = 3499 microseconds, which is still 3 ms.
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
    // Busy work until 5000 processor microseconds pass, which elapsed must report as at least 5
    // ms.
    while (TorunaTime::processorClock() - begin < 5000)
        sink = sink + 1.0;
    EXPECT_GE(time.elapsed(), 5);

    // A wall clock would count the sleep; the processor clock barely moves.
    time.restart();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(time.elapsed(), 150) << "sleeping advanced the processor time";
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
        // 0 from result() marks a thread that started.
        EXPECT_EQ(thread.result(), 0);
        thread.join();
        thread.join(); // a second join does nothing
    }
    EXPECT_EQ(value.load(), 42);
}

TEST(ThreadHelper, ThreadRunsOnAfterItsHelperIsGone)
{
    // The thread function captures nothing, so it reaches these through static storage, which also
    // outlives the helper's scope.
    static std::atomic<bool> go{false};
    static std::atomic<bool> started{false};
    static std::atomic<bool> finished{false};
    static pthread_t self{};
    {
        ThreadHelper thread(
            [](void*) -> void* {
                self = pthread_self();
                started = true;
                while (!go)
                    std::this_thread::yield();
                finished = true;
                return nullptr;
            },
            nullptr);
        EXPECT_EQ(thread.result(), 0);
    } // detached here, still running
    // One deadline bounds both waits, so a thread that never starts or never finishes cannot hang
    // the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!started && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(started.load());
    // Still running, so its id is valid: nobody has to join it.
    pthread_attr_t attributes;
    // The thread still spins on go, so its id is valid, and its detach state must be detached once
    // the helper is gone without a join.
    ASSERT_EQ(pthread_getattr_np(self, &attributes), 0);
    int state = PTHREAD_CREATE_JOINABLE;
    pthread_attr_getdetachstate(&attributes, &state);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(state, PTHREAD_CREATE_DETACHED);

    go = true;
    while (!finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(finished.load());
}

TEST(ThreadHelper, AThreadThatCannotStartIsLoggedAndItsArgumentReleased)
{
    // Threads made with default attributes get a stack larger than any
    // address space, so none can start.
    pthread_attr_t previous;
    ASSERT_EQ(pthread_getattr_default_np(&previous), 0);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    // 1 << 62 bytes of stack becomes the process default until it is put back below.
    ASSERT_EQ(pthread_attr_setstacksize(&huge, std::size_t(1) << 62), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);

    static std::atomic<int> runs{0};
    static std::atomic<int> releases{0};
    // The release callback adds the argument's 7 to releases, so releases == 7 shows it got this
    // pointer exactly once.
    int argument = 7;
    TestSupport::CapturedStdout out;
    {
        ThreadHelper thread(
            [](void*) -> void* {
                ++runs;
                return nullptr;
            },
            &argument, [](void* released) { releases += *static_cast<int*>(released); });
        // Restored at once, so threads made later in the process get the usual default stack.
        pthread_setattr_default_np(&previous);
        EXPECT_NE(thread.result(), 0);
        thread.join(); // nothing to wait for
    }
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&previous);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(releases.load(), 7);
    EXPECT_EQ(out.count("Error:   ThreadHelper: could not start a thread: "), 1) << out.text();
}

TEST(MemInfo, LineShowsWholeMegabytes)
{
    // Arguments are in KB: 786432 / 1024 = 768 MB free and 2097152 / 1024 = 2048 MB total. The
    // gain is 1048576 - 786432 = 262144 KB = 256 MB, and 1023 KB rounds down to 0 MB.
    EXPECT_EQ(MemInfo::formatLine(786432, 2097152, 1048576),
              "TexMemory: 768MB Free 2048MB total 256MB gain\n");
    EXPECT_EQ(MemInfo::formatLine(1023, 1023, 1023), "TexMemory: 0MB Free 0MB total 0MB gain\n");
    EXPECT_EQ(MemInfo::formatLine(0, 0, 0), "TexMemory: 0MB Free 0MB total 0MB gain\n");
}

TEST(MemInfo, GainNeverWrapsWhenMoreIsFreeThanAtTheStart)
{
    // 2048 MB free exceeds the starting 1024 MB, so the start minus free would be negative; the
    // gain is shown as 0.
    EXPECT_EQ(MemInfo::formatLine(2048 * 1024, 4096 * 1024, 1024 * 1024),
              "TexMemory: 2048MB Free 4096MB total 0MB gain\n");
}
