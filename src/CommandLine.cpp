/*
 * Turns argument strings into switches and a process number to wait for, and builds the argument
 * list for a restart that carries the switches over along with the current process's id.
 */
#include "CommandLine.h"

#include <climits>

namespace {

// A process number: decimal digits only, above 0, within the range of process ids.
long long processNumber(const std::string& text)
{
    // Texts longer than 18 characters are refused before the loop, so value * 10 cannot overflow a
    // long long, since 18 nines fit in its range.
    if (text.empty() || text.size() > 18)
        return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    // Zero and anything above INT_MAX give -1: both "0" and "3000000000" are rejected.
    return value > 0 && value <= INT_MAX ? value : -1;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "-cheats") {
            line.cheats = true;
        } else if (argument == "-gamescom") {
            line.gamescom = true;
        } else if (argument == "-debug") {
            line.debug = true;
        } else {
            // Any other valid number replaces the one before, so the last one wins; the program's
            // path fails processNumber and is dropped.
            const long long number = processNumber(argument);
            if (number > 0)
                line.waitForProcess = number;
        }
    }
    return line;
}

std::vector<std::string> CommandLine::restartArguments(long long ownProcessId) const
{
    std::vector<std::string> arguments;
    if (cheats)
        arguments.emplace_back("-cheats");
    if (gamescom)
        arguments.emplace_back("-gamescom");
    if (debug)
        arguments.emplace_back("-debug");
    // The id goes last, where the new instance's parse reads it as the process to wait for.
    arguments.push_back(std::to_string(ownProcessId));
    return arguments;
}
