#pragma once

#include <string>
#include <vector>

// The program's command line: the switches "-cheats", "-gamescom" and "-debug"
// and the number of a process to wait for (a whole number above 0; the last
// one counts). Arguments are compared whole and case-sensitively; everything
// else, the program's own path included, is ignored.
class CommandLine
{
public:
    static CommandLine parse(const std::vector<std::string>& arguments);

    // The arguments that start the program again with the same switches and
    // make the new instance wait for this one: "-cheats", "-gamescom",
    // "-debug" (those that are on, in that order), then ownProcessId.
    std::vector<std::string> restartArguments(long long ownProcessId) const;

    bool cheats = false;
    bool gamescom = false;
    bool debug = false;
    // The process to wait for, or -1 for none.
    long long waitForProcess = -1;
};
