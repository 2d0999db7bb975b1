#pragma once

#include <string>

// Debug output for scripts (SLB.Debug.out): the text and a line break go
// straight to standard output, past the log channels, also without "-debug".
class LuaDebug
{
public:
    static void message(std::string text);
};
