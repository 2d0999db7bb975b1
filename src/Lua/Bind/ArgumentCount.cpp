/*
 * Throws ScriptError unless the counts agree; a negative count fails first, so its cast to
 * unsigned cannot wrap into a match.
 */
#include "Lua/Bind/ArgumentCount.h"

#include "Lua/Bind/ScriptError.h"

#include <string>

namespace Bind {

void ArgumentCount::check(int given, std::size_t expected)
{
    if (given < 0 || static_cast<std::size_t>(given) != expected)
        throw ScriptError("Error number of arguments (given " + std::to_string(given) + " -> expected " +
                          std::to_string(expected) + ")");
}

} // namespace Bind
