#include "ProcessSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace {

// Written by the handler (on whichever thread the signal lands), read by the main loop.
std::atomic<int> quitSignalCaught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onQuitSignal(int number)
{
    int none = 0;
    if (quitSignalCaught.compare_exchange_strong(none, number) || number != SIGINT)
        return;
    // Ctrl+C again: the quit under way is not waited for.
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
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
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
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
