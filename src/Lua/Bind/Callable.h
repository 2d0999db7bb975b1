#pragma once

namespace Bind {

class Stack;

// One entry of a script class: a method, a static function or one side of a
// property. It reads its arguments from the stack, runs the native operation
// and pushes its results; misuse is reported by throwing ScriptError.
class Callable
{
public:
    virtual ~Callable() = default;
    // The number of results pushed.
    virtual int call(Stack& stack) const = 0;
};

} // namespace Bind
