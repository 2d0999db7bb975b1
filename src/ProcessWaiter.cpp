#include "ProcessWaiter.h"

#include "Kit/Utils/Log.h"

#include <signal.h>
#include <thread>

ProcessWaiter::ProcessWaiter()
    : exists([](long long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }),
      sleep([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }),
      now([] { return Clock::now(); })
{
}

bool ProcessWaiter::wait(long long processId)
{
    const Clock::time_point start = now();
    int waits = 0;
    while (true) {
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
