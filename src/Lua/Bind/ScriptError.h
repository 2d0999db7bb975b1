#pragma once

#include <stdexcept>
#include <string>

namespace Bind {

// A misuse of the class table by a script (wrong object, wrong number of
// arguments, a value of a class the table does not know, a call the game
// refuses). Thrown inside a bound call and turned into a script error at the
// boundary to the interpreter, so it never reaches the interpreter itself.
class ScriptError : public std::runtime_error
{
public:
    explicit ScriptError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace Bind
