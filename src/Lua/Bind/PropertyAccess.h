#pragma once

#include "Lua/Bind/Callable.h"
#include "Lua/Bind/Value.h"

namespace Bind {

// Reading a data member of an object: called with (object, name).
template <class C, class V>
class PropertyGet final : public Callable
{
public:
    explicit PropertyGet(V C::*member) : mMember(member) {}

    int call(Stack& stack) const override
    {
        auto* self = static_cast<C*>(stack.knowsClass(typeid(C)) ? stack.object(1, typeid(C)) : nullptr);
        if (!self)
            throw ScriptError("Invalid object to get a property from");
        Result<V>::push(stack, self->*mMember);
        return 1;
    }

private:
    V C::*mMember;
};

// Writing a data member of an object: called with (object, name, value).
template <class C, class V>
class PropertySet final : public Callable
{
public:
    explicit PropertySet(V C::*member) : mMember(member) {}

    int call(Stack& stack) const override
    {
        auto* self = static_cast<C*>(stack.knowsClass(typeid(C)) ? stack.object(1, typeid(C)) : nullptr);
        if (!self)
            throw ScriptError("Invalid object to set a property from");
        self->*mMember = Arg<V>::get(stack, 3);
        return 0;
    }

private:
    V C::*mMember;
};

} // namespace Bind
