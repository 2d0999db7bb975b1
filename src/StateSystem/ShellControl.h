#pragma once

#include <functional>

// What the game asks of the window it runs in. An empty operation does
// nothing (tests, benchmarks).
struct ShellControl {
    // The program ends after this frame, without a restart.
    std::function<void()> quit;
    // The main loop ends after this frame without quitting: the program starts
    // itself again with the same switches (new settings take effect).
    std::function<void()> restart;
};
