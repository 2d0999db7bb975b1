#pragma once

#include "Settings/IFunctionBinding.h"

#include <memory>
#include <type_traits>

namespace Signals {

// Calls a member function on an object. The binding does not own the object and does
// not extend its life: an object that dies before the signal removes its binding first.
template <typename C, typename T>
class MemberFunctionBinding : public IFunctionBinding<T>
{
public:
    using Function = void (C::*)(const T&);

    MemberFunctionBinding(C* object, Function function) : object(object), function(function) {}

    void operator()(const T& value) override { (object->*function)(value); }

    bool equals(const IFunctionBinding<T>& other) const override
    {
        if (&other == this)
            return true;
        auto* same = dynamic_cast<const MemberFunctionBinding<C, T>*>(&other);
        return same != nullptr && same->object == object && same->function == function;
    }

    C* object;
    Function function;
};

// Makes a new binding of a member function to an object. The object type follows the
// member function, so an object of a derived class binds a function of its base.
template <typename C, typename T>
std::shared_ptr<IFunctionBinding<T>> bind(std::type_identity_t<C>* object, void (C::*function)(const T&))
{
    return std::make_shared<MemberFunctionBinding<C, T>>(object, function);
}

} // namespace Signals
