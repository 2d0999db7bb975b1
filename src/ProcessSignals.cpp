#include "ProcessSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace {

// Written by the handler (on whichever thread the signal lands), read by the main loop.
std::atomic<int> quitSignalCaught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Whether a SIGINT came before: only Ctrl+C pressed twice skips the quit under way.
std::atomic<bool> interruptCaught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onQuitSignal(int number)
{
    if (number == SIGINT && interruptCaught.exchange(true)) {
        // Ctrl+C again: the quit under way is not waited for.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    int none = 0;
    quitSignalCaught.compare_exchange_strong(none, number);
}

// Whether the game was started with the signal ignored: `nohup` ignores SIGHUP so
// that closing the terminal leaves the game running, and a shell starts its
// background jobs with SIGINT ignored. That choice stays.
bool ignoredAtStart(int number)
{
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

void ProcessSignals::ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void ProcessSignals::catchQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = &onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A read or a wait that the signal interrupts goes on: only the main loop acts on it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    for (const int number : {SIGHUP, SIGINT})
        if (!ignoredAtStart(number))
            sigaction(number, &action, nullptr);
}

int ProcessSignals::quitSignal()
{
    return quitSignalCaught.load();
}

const char* ProcessSignals::name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "a signal";
    }
}
