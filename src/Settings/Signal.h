#pragma once

#include "Settings/IFunctionBinding.h"
#include "Settings/MemberFunctionBinding.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Signals {

// An ordered list of callbacks that all receive the same value when the signal fires.
//
// Firing walks the list by index and reads its length again before every step, so a
// binding connected while the signal fires runs later in the same firing, and one
// removed at or before the current place lets the entry behind it slip past this
// firing. A binding may fire the same signal again; the nested firing ends first.
template <typename T>
class Signal
{
public:
    using Binding = std::shared_ptr<IFunctionBinding<T>>;

    // Appends the binding; a binding connected twice runs twice.
    void connect(Binding binding) { mBindings.push_back(std::move(binding)); }

    // Removes the first entry equal to the binding (same object, same member
    // function); nothing changes when there is none.
    void disconnect(const Binding& binding)
    {
        if (!binding)
            return;
        for (auto it = mBindings.begin(); it != mBindings.end(); ++it) {
            if (*it && (*it)->equals(*binding)) {
                mBindings.erase(it);
                return;
            }
        }
    }

    void operator()(const T& value) const
    {
        for (std::size_t i = 0; i < mBindings.size(); ++i) {
            // The local reference keeps the binding alive while it runs, even if it
            // disconnects itself.
            const Binding binding = mBindings[i];
            if (binding)
                (*binding)(value);
        }
    }

    std::size_t size() const { return mBindings.size(); }
    bool empty() const { return mBindings.empty(); }

private:
    std::vector<Binding> mBindings;
};

} // namespace Signals
