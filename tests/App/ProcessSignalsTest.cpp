#include "ProcessSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

// Each case changes how its process meets signals, so it runs in a child.

// The end of a desktop session sends SIGTERM and SIGHUP one after the other: the
// first is the request to quit, the second changes nothing, and neither ends the
// process by itself. A pipe whose reader has gone fails the write and no more.
TEST(ProcessSignalsDeathTest, QuitSignalsAndBrokenPipesLeaveTheProcessRunning)
{
    EXPECT_EXIT(
        {
            ProcessSignals::ignoreBrokenPipes();
            ProcessSignals::catchQuitSignals();
            const bool noneYet = ProcessSignals::quitSignal() == 0;
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            const bool first = ProcessSignals::quitSignal() == SIGTERM;
            int ends[2];
            if (::pipe(ends) != 0)
                std::_Exit(3);
            ::close(ends[0]);
            const bool failed = ::write(ends[1], "x", 1) == -1;
            std::_Exit(noneYet && first && failed ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// Ctrl+C pressed twice in a terminal: the second ends the process at once.
TEST(ProcessSignalsDeathTest, SecondSigintEndsTheProcess)
{
    EXPECT_EXIT(
        {
            ProcessSignals::catchQuitSignals();
            std::raise(SIGINT);
            if (ProcessSignals::quitSignal() != SIGINT)
                std::_Exit(4);
            std::raise(SIGINT);
            std::_Exit(5);
        },
        ::testing::KilledBySignal(SIGINT), "");
}
