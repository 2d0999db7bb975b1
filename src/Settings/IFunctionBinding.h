#pragma once

namespace Signals {

// A callback that takes a value of type T. Bindings are shared: a signal holds one
// reference to each of its entries, and a caller may keep more.
template <typename T>
class IFunctionBinding
{
public:
    virtual ~IFunctionBinding() = default;

    virtual void operator()(const T& value) = 0;

    // True when both bindings call the same function on the same object; a signal
    // removes an entry by this test, so a binding made afresh from the same object
    // and member function finds the one that was connected.
    virtual bool equals(const IFunctionBinding<T>& other) const = 0;
};

} // namespace Signals
