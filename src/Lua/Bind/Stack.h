#pragma once

#include <optional>
#include <string>
#include <typeinfo>

struct lua_State;

namespace Bind {

// The arguments and results of one bound call, as the conversions see them.
// It keeps the interpreter's headers out of the binding templates and never
// raises an interpreter error itself: the templates report misuse by throwing
// ScriptError, which the call boundary turns into a script error.
class Stack
{
public:
    explicit Stack(lua_State* state) : mState(state) {}

    // The number of values passed.
    int count() const;

    // The number at that position; a string that reads as a number is
    // converted; anything else gives nothing.
    std::optional<double> number(int index) const;
    // false for nil and false, true for everything else.
    bool truthy(int index) const;
    // The text of a string (up to its first zero byte) or of a number as the
    // interpreter formats it; nothing for any other value.
    std::optional<std::string> text(int index) const;
    // The interpreter's name of the value's type ("nil", "table", ...).
    std::string typeName(int index) const;

    // Whether scripts of this interpreter know the class of that native type.
    bool knowsClass(const std::type_info& type) const;
    // The object of a handle of exactly that class at the position, or null.
    void* object(int index, const std::type_info& type) const;
    // When the value at the position is a script class itself: its script name.
    std::optional<std::string> classObjectName(int index) const;

    void pushNil();
    void pushNumber(double value);
    void pushBoolean(bool value);
    void pushText(const std::string& text);
    // Hands a game object to the script as a fresh, non-owning handle of the
    // class of that native type; null becomes nil. Throws ScriptError
    // ("Unknown class ...") when the class is not known.
    void pushObject(const std::type_info& type, void* object);

private:
    lua_State* mState;
};

} // namespace Bind
