#pragma once

#include "Lua/Bind/Interpreter.h"

#include <string>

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

    // Whether a failure of this script is worth a log line: the first one is,
    // and then each that differs from the last one reported. A broken script
    // that the game calls for every track of every chunk, or at every hit,
    // says what is wrong once instead of at every call.
    bool isNewError(const std::string& message)
    {
        if (message == mLastError)
            return false;
        mLastError = message;
        return true;
    }

private:
    Bind::Interpreter mInterpreter;
    std::string mLastError;
};
