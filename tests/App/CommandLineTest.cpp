/*
 * Tests the command-line parser, the restart helper and the waiter for an earlier process to end.
 * Parsing cases fix which spellings count as switches and which strings count as a process number.
 * The restart tests start a real shell script and read back the arguments it received. The waiter
 * runs first on a fake clock whose sleeps advance time, then on real forked children, one of which
 * is left as a zombie.
 */
#include "CommandLine.h"
#include "ProcessWaiter.h"
#include "Restart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Args = std::vector<std::string>;

TEST(CommandLine, SwitchesAndProcessNumbers)
{
    // One row per argument list: the three switch flags and the expected process number, where -1
    // means none.
    struct Case {
        Args arguments;
        bool cheats, gamescom, debug;
        long long pid;
    };
    // Only exact lower-case single-dash switches count. A process number must be a plain positive
    // decimal below 2147483648, and the last valid one wins: 1234 then 5678 gives 5678, while a
    // trailing 0 leaves 1234. Leading zeros are accepted, so 007 gives 7.
    const Case cases[] = {
        {{"./toruna"}, false, false, false, -1},
        {{"./toruna", "-debug", "-cheats", "1234"}, true, false, true, 1234},
        {{"./toruna", "-gamescom"}, false, true, false, -1},
        {{"./toruna", "-DEBUG", "--debug", "debug", "-debug "}, false, false, false, -1},
        {{"./toruna", "0", "-5", "+7", "12abc", "", " 3", "1e3"}, false, false, false, -1},
        {{"./toruna", "1234", "5678"}, false, false, false, 5678},
        {{"./toruna", "1234", "0"}, false, false, false, 1234},
        {{"./toruna", "99999999999999999999", "2147483648"}, false, false, false, -1},
        {{"./toruna", "007"}, false, false, false, 7},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        // The arguments are printed in brackets so that a failing row shows its case, including
        // empty and space-padded arguments.
        std::ostringstream what;
        for (const auto& a : c.arguments)
            what << '[' << a << ']';
        EXPECT_EQ(line.cheats, c.cheats) << what.str();
        EXPECT_EQ(line.gamescom, c.gamescom) << what.str();
        EXPECT_EQ(line.debug, c.debug) << what.str();
        EXPECT_EQ(line.waitForProcess, c.pid) << what.str();
    }
}

TEST(CommandLine, RestartPassesTheSwitchesInOrderAndTheOwnNumberLast)
{
    // Switches come back in one fixed order whatever the input order; the old process number is
    // dropped and the given one goes last.
    EXPECT_EQ(CommandLine::parse({"toruna", "-debug", "-cheats", "1234"}).restartArguments(42),
              (Args{"-cheats", "-debug", "42"}));
    EXPECT_EQ(CommandLine::parse({"toruna", "-debug", "-gamescom", "-cheats"}).restartArguments(7),
              (Args{"-cheats", "-gamescom", "-debug", "7"}));
    EXPECT_EQ(CommandLine::parse({"toruna"}).restartArguments(99), (Args{"99"}));
}

TEST(Restart, StartsTheRunningExecutableByItsAbsolutePath)
{
    const std::string self = Restart::ownExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::path(self).is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe"));
}

TEST(Restart, ArgumentsReachTheNewProcessAsTheyAre)
{
    // The folder name carries this process's pid so that parallel runs do not share it.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("toruna-restart-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The space in the script name checks that the path is passed whole.
    const auto script = folder / "fake game";
    const auto out = folder / "arguments.txt";
    {
        std::ofstream f(script);
        // The script writes each argument on its own line to a temporary file and then renames it
        // into place, so the polled file only appears once it is complete.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
             "mv \"$0.tmp\" '"
          << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // An argument holding a space, a semicolon and $(x) must arrive verbatim.
    ASSERT_TRUE(Restart::startDetached(script.string(), {"-cheats", "-debug", "a b;$(x)", "42"}));
    // The child is detached, so the test polls for the output file for up to 20 seconds instead of
    // waiting on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-cheats\n-debug\na b;$(x)\n42\n");

    // A missing file and an empty path both make startDetached report failure.
    EXPECT_FALSE(Restart::startDetached((folder / "missing").string(), {"1"}));
    EXPECT_FALSE(Restart::startDetached("", {"1"}));
    std::filesystem::remove_all(folder);
}

namespace {
// A process waiter on a fake clock: every sleep advances it.
struct FakeWait {
    FakeWait()
    {
        // exists answers true while alive is above zero and counts it down on each call, so alive
        // is the number of checks that still find the process.
        waiter.exists = [this](long long) { return alive > 0 && alive-- > 0; };
        waiter.sleep = [this](std::chrono::milliseconds ms) {
            ++sleeps;
            clock += ms;
        };
        waiter.now = [this] { return ProcessWaiter::Clock::time_point(clock); };
    }
    ProcessWaiter waiter;
    std::chrono::milliseconds clock{0};
    int sleeps = 0;
    long long alive = 0; // the number of tests that still find the process
};
} // namespace

TEST(ProcessWaiter, WaitsAtLeastFourTimesThenUntilTheProcessIsGone)
{
    FakeWait gone;
    // The process is already gone, yet the test expects four sleeps, the waiter's minimum.
    EXPECT_TRUE(gone.waiter.wait(1234));
    EXPECT_EQ(gone.sleeps, 4);

    FakeWait running;
    running.alive = 10;
    EXPECT_TRUE(running.waiter.wait(1234));
    // Ten checks find the process, so the test expects ten sleeps.
    EXPECT_EQ(running.sleeps, 10);
}

TEST(ProcessWaiter, GivesUpAfterTheLimit)
{
    FakeWait forever;
    // 1 << 30 checks outlast the limit; the test expects 60 * 20 = 1200 sleeps before wait returns
    // false.
    forever.alive = 1 << 30;
    EXPECT_FALSE(forever.waiter.wait(1234));
    EXPECT_EQ(forever.sleeps, 60 * 20);
}

TEST(ProcessWaiter, SeesARealProcessEnd)
{
    ProcessWaiter waiter;
    // A 1 ms interval keeps the real sleeps short.
    waiter.interval = std::chrono::milliseconds(1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0); // gone and reaped
    // The child was reaped before wait is called, so its pid no longer exists.
    EXPECT_TRUE(waiter.wait(child));
}

TEST(ProcessWaiter, AnEndedProcessNotYetReapedHasEnded)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Not reaped: the child stays a zombie until waitpid below.
    siginfo_t info{};
    // WNOWAIT waits for the exit but leaves the child unreaped, so it stays a zombie.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(::kill(child, 0), 0) << "a zombie still answers to kill(pid, 0)";
    // running must count a zombie as ended even though kill(pid, 0) still succeeds on it.
    EXPECT_FALSE(ProcessWaiter::running(child));

    ProcessWaiter waiter;
    waiter.interval = std::chrono::milliseconds(1);
    // With a 5 s limit, a wait that counted the zombie as alive would return false here.
    waiter.limit = std::chrono::seconds(5);
    EXPECT_TRUE(waiter.wait(child)) << "waited the whole limit for a zombie";
    int status = 0;
    ::waitpid(child, &status, 0);

    // The test's own process counts as running; pid 0 does not.
    EXPECT_TRUE(ProcessWaiter::running(::getpid()));
    EXPECT_FALSE(ProcessWaiter::running(0));
}
