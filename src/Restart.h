#pragma once

#include <string>
#include <vector>

// Starting the program again, detached, to apply changed settings.
namespace Restart {

// The absolute path of the running executable.
std::string ownExecutable();

// Starts program with the arguments as a detached process, each argument
// passed as it is (no shell, no search of PATH). False when it could not start.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

} // namespace Restart
