#pragma once

#include "Lua/Bind/NumberConversion.h"
#include "Lua/Bind/ScriptError.h"
#include "Lua/Bind/Stack.h"
#include "Lua/Bind/TypeName.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Bind {

inline ScriptError unknownClass(const std::type_info& type)
{
    return ScriptError("Unknown class " + readableTypeName(type));
}

template <class T>
inline constexpr bool isScriptNumber = std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                                       std::is_same_v<T, float> || std::is_same_v<T, double>;

// A game class as the scripts see it: anything that is not a number, a
// boolean, a string or a pointer.
template <class T>
inline constexpr bool isScriptClass =
    std::is_class_v<T> && !std::is_same_v<T, std::string>;

// One parameter of a bound call, converted from the script value at a position.
// Class parameters (by reference or by value) are held as a reference to the
// object of the handle.
template <class P>
struct Arg
{
    using Bare = std::remove_cvref_t<P>;
    using Stored = std::conditional_t<isScriptClass<Bare>, std::reference_wrapper<Bare>, Bare>;

    static Stored get(Stack& stack, int index)
    {
        if constexpr (std::is_same_v<Bare, int>) {
            return NumberConversion::toInt(stack.number(index).value_or(0.0));
        } else if constexpr (std::is_same_v<Bare, unsigned int>) {
            return NumberConversion::toUnsigned(stack.number(index).value_or(0.0));
        } else if constexpr (std::is_same_v<Bare, float>) {
            return NumberConversion::toFloat(stack.number(index).value_or(0.0));
        } else if constexpr (std::is_same_v<Bare, double>) {
            return stack.number(index).value_or(0.0);
        } else if constexpr (std::is_same_v<Bare, bool>) {
            return stack.truthy(index);
        } else if constexpr (std::is_same_v<Bare, std::string>) {
            if (auto text = stack.text(index))
                return *text;
            throw ScriptError("Expected a string at #" + std::to_string(index) + " (got " +
                              stack.typeName(index) + ")");
        } else if constexpr (std::is_pointer_v<Bare>) {
            using Class = std::remove_cv_t<std::remove_pointer_t<Bare>>;
            static_assert(isScriptClass<Class>, "only pointers to game classes cross into scripts");
            if (!stack.knowsClass(typeid(Class)))
                throw unknownClass(typeid(Class));
            // Anything but a handle of the class is a null pointer.
            return static_cast<Bare>(stack.object(index, typeid(Class)));
        } else {
            static_assert(isScriptClass<Bare>, "this parameter type cannot cross into scripts");
            if (!stack.knowsClass(typeid(Bare)))
                throw unknownClass(typeid(Bare));
            void* object = stack.object(index, typeid(Bare));
            if (!object)
                throw ScriptError("Can not get a reference of class " + readableTypeName(typeid(Bare)));
            return std::ref(*static_cast<Bare*>(object));
        }
    }
};

// The result of a bound call, handed back to the script as one value.
template <class R>
struct Result
{
    using Bare = std::remove_cvref_t<R>;

    static void push(Stack& stack, const Bare& value)
    {
        if constexpr (isScriptNumber<Bare>) {
            stack.pushNumber(static_cast<double>(value));
        } else if constexpr (std::is_same_v<Bare, bool>) {
            stack.pushBoolean(value);
        } else if constexpr (std::is_same_v<Bare, std::string>) {
            stack.pushText(value);
        } else if constexpr (std::is_pointer_v<Bare>) {
            using Class = std::remove_cv_t<std::remove_pointer_t<Bare>>;
            static_assert(isScriptClass<Class>, "only pointers to game classes cross into scripts");
            stack.pushObject(typeid(Class), const_cast<Class*>(value));
        } else {
            static_assert(isScriptClass<Bare>, "this result type cannot cross into scripts");
            // Scripts hold game objects only by reference: a class value has no way in.
            if (!stack.knowsClass(typeid(Bare)))
                throw unknownClass(typeid(Bare));
            throw ScriptError("A copy of class " + readableTypeName(typeid(Bare)) + " can not be handed to a script");
        }
    }
};

} // namespace Bind
