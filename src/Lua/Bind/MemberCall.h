#pragma once

#include "Lua/Bind/Callable.h"
#include "Lua/Bind/ArgumentCount.h"
#include "Lua/Bind/Value.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Bind {

// A method called on an object with the colon: the first value must be a
// handle of exactly class C, then come exactly as many arguments as the
// method takes, converted from left to right.
template <class C, class R, class... A>
class MemberCall final : public Callable
{
public:
    using Target = std::function<R(C&, A...)>;

    explicit MemberCall(Target target) : mTarget(std::move(target)) {}

    int call(Stack& stack) const override
    {
        if (!stack.knowsClass(typeid(C)))
            throw unknownClass(typeid(C));
        auto* self = static_cast<C*>(stack.object(1, typeid(C)));
        if (!self) {
            if (auto name = stack.classObjectName(1))
                throw ScriptError("Expected object of type " + *name + " at #1");
            throw ScriptError("Invalid object for this method");
        }
        ArgumentCount::check(stack.count() - 1, sizeof...(A));
        return invoke(stack, *self, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    int invoke(Stack& stack, C& self, std::index_sequence<I...>) const
    {
        // A braced list converts the arguments from left to right.
        [[maybe_unused]] std::tuple<typename Arg<A>::Stored...> args{Arg<A>::get(stack, static_cast<int>(I) + 2)...};
        if constexpr (std::is_void_v<R>) {
            mTarget(self, std::get<I>(args)...);
            return 0;
        } else {
            Result<R>::push(stack, mTarget(self, std::get<I>(args)...));
            return 1;
        }
    }

    Target mTarget;
};

// A function of the class called with the dot and without an object: exactly
// as many arguments as it takes, converted from the first on.
template <class R, class... A>
class StaticCall final : public Callable
{
public:
    using Target = std::function<R(A...)>;

    explicit StaticCall(Target target) : mTarget(std::move(target)) {}

    int call(Stack& stack) const override
    {
        ArgumentCount::check(stack.count(), sizeof...(A));
        return invoke(stack, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    int invoke(Stack& stack, std::index_sequence<I...>) const
    {
        [[maybe_unused]] std::tuple<typename Arg<A>::Stored...> args{Arg<A>::get(stack, static_cast<int>(I) + 1)...};
        if constexpr (std::is_void_v<R>) {
            mTarget(std::get<I>(args)...);
            return 0;
        } else {
            Result<R>::push(stack, mTarget(std::get<I>(args)...));
            return 1;
        }
    }

    Target mTarget;
};

} // namespace Bind
