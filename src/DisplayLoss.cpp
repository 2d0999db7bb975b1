/*
 * Installs an Xlib I/O error handler that logs the lost display, runs the caller's file-keeping
 * function and exits instead of returning to Xlib.
 */
#include "DisplayLoss.h"

#include "Kit/Utils/Log.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {

// Set by install; while it is null, nothing is kept at a loss.
void (*keepFilesAtLoss)() = nullptr;
// Set at the first loss, so a second loss met during keepFilesAtLoss ends the process at once
// instead of running it again.
std::atomic<bool> displayLost{false};

[[noreturn]] void endProcess()
{
    std::cout.flush();
    std::fflush(nullptr);
    // _exit skips atexit handlers and static destructors, so the output streams are flushed by
    // hand just before it.
    _exit(DisplayLoss::kExitStatus);
}

int onDisplayLost(Display* display)
{
    // Met again while the files are written: end at once.
    if (displayLost.exchange(true))
        endProcess();
    const char* name = display ? DisplayString(display) : nullptr;
    Kit::Utils::error() << "The display " << (name ? name : "") << " went away (its X server "
                        << "ended): the game writes its files and ends." << std::endl;
    if (keepFilesAtLoss)
        keepFilesAtLoss();
    endProcess();
}

} // namespace

void DisplayLoss::install(void (*keepFiles)())
{
    keepFilesAtLoss = keepFiles;
    XSetIOErrorHandler(&onDisplayLost);
}
