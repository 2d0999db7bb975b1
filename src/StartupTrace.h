#pragma once

#include <string>

// Where the start-up time goes, for the log: mark() writes, on the debug
// channel (so only with "-debug"), one line
//   "Start-up: <what> at <t> ms (+<d> ms), resident <m> MB"
// with t counted from begin(), d from the mark before and m the process's
// resident memory. begin() is called
// once, first thing in the entry point; a mark before it counts from the first
// mark. Main thread only.
class StartupTrace
{
public:
    static void begin();
    static void mark(const std::string& what);
    // Milliseconds since begin().
    static double elapsedMilliseconds();
    // The process's resident memory in MB, 0 when it cannot be read.
    static double residentMegabytes();
};
