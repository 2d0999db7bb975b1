#pragma once

#include "Lua/Bind/Interpreter.h"

// One loaded script file with its own interpreter, holding the file's
// functions and top-level variables for the rest of the process. Interpreters
// of different files share nothing.
class LuaScript
{
public:
    LuaScript() = default;
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    Bind::Interpreter& interpreter() { return mInterpreter; }

private:
    Bind::Interpreter mInterpreter;
};
