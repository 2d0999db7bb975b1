/*
 * Runs the wait as a polling loop over the replaceable exists, sleep and now members, so tests can
 * drive it without real processes or real time. The default existence test asks the kernel first
 * and then reads the process state from /proc.
 */
#include "ProcessWaiter.h"

#include "Kit/Utils/Log.h"

#include <fstream>
#include <signal.h>
#include <string>
#include <thread>

ProcessWaiter::ProcessWaiter()
    : exists(&ProcessWaiter::running),
      sleep([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }),
      now([] { return Clock::now(); })
{
}

bool ProcessWaiter::wait(long long processId)
{
    const Clock::time_point start = now();
    int waits = 0;
    while (true) {
        // A process that is already gone still costs four sleeps: with the 50 ms interval, the
        // earliest return is after about 200 ms.
        if (!exists(processId) && waits > 3)
            return true;
        if (now() - start >= limit) {
            Kit::Utils::warning() << "Process " << processId << " did not end within "
                                  << limit.count() << " s; starting anyway." << std::endl;
            return false;
        }
        sleep(interval);
        ++waits;
    }
}

bool ProcessWaiter::running(long long processId)
{
    if (processId <= 0 || ::kill(static_cast<pid_t>(processId), 0) != 0)
        return false;
    // The state is the field after the command name in parentheses, which may
    // itself hold parentheses and blanks: read it after the last ')'.
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    // An unreadable or malformed stat line counts as running, which leaves the decision to the
    // time limit.
    if (!std::getline(stat, text))
        return true;
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return true;
    const char state = text[close + 2];
    return state != 'Z' && state != 'X';
}
