#pragma once

#include "Settings/Attribute.h"
#include "Settings/DataDescriptor.h"
#include "Settings/Resolution.h"
#include "Settings/Signal.h"

#include <memory>
#include <string>

// One setting: its key, its value attribute (named like the key) and its descriptor
// attribute (the key followed by "DataDescriptor"). The record passes every change of
// the two attributes on to its own two signals, and removes its bindings from the
// attributes when it is destroyed, since the attributes outlive it.
template <typename T>
class Setting
{
public:
    using Descriptor = std::shared_ptr<DataDescriptor<T>>;

    explicit Setting(const std::string& key);
    ~Setting();

    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    void attributeChanged(const T& value);
    void descriptorChanged(const Descriptor& descriptor);

    // False when the key's name in the attribute registry holds a value of another
    // type: the record then keeps its value in an attribute of its own.
    bool isBound() const { return mBound; }

    const std::string key;
    typename Attribute<T>::Shared attribute;
    typename Attribute<Descriptor>::Shared descriptorAttribute;
    Signals::Signal<T> valueSignal;
    Signals::Signal<Descriptor> descriptorSignal;

private:
    bool mBound = true;
};

extern template class Setting<int>;
extern template class Setting<unsigned int>;
extern template class Setting<bool>;
extern template class Setting<float>;
extern template class Setting<Resolution>;
