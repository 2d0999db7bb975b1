#pragma once

#include <cstddef>

namespace Bind {

class ArgumentCount
{
public:
    // Throws "Error number of arguments (given g -> expected e)" unless they agree.
    static void check(int given, std::size_t expected);
};

} // namespace Bind
