#include "ProcessSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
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

// Started under `nohup` or as a shell's background job, the game keeps SIGHUP and
// SIGINT ignored; SIGTERM still asks it to quit.
TEST(ProcessSignalsDeathTest, SignalsIgnoredAtStartStayIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            std::signal(SIGINT, SIG_IGN);
            ProcessSignals::catchQuitSignals();
            std::raise(SIGHUP);
            std::raise(SIGINT);
            std::raise(SIGINT);
            if (ProcessSignals::quitSignal() != 0)
                std::_Exit(4);
            std::raise(SIGTERM);
            std::_Exit(ProcessSignals::quitSignal() == SIGTERM ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

// Ctrl+C pressed twice in a terminal ends the process at once, whatever asked it
// to quit first; one Ctrl+C after another signal leaves the quit under way alone.
TEST(ProcessSignalsDeathTest, OnlyASecondSigintEndsTheProcess)
{
    for (const int first : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(ProcessSignals::name(first));
        EXPECT_EXIT(
            {
                ProcessSignals::catchQuitSignals();
                std::raise(first);
                if (first != SIGINT)
                    std::raise(SIGINT);
                if (ProcessSignals::quitSignal() != first)
                    std::_Exit(4);
                std::fputs("alive before the second SIGINT\n", stderr);
                std::raise(SIGINT);
                std::_Exit(5);
            },
            ::testing::KilledBySignal(SIGINT), "alive before the second SIGINT");
    }
}
