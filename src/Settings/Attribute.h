#pragma once

#include "Settings/IAttribute.h"
#include "Settings/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

class AttributeManager;

// A named, observable value. Every change goes through set(), which assigns the value
// and then fires the change signal with the stored value, also when it is unchanged.
// Attributes are made only by AttributeManager::get and are shared by name.
template <typename T>
class Attribute : public IAttribute
{
public:
    using Shared = std::shared_ptr<Attribute<T>>;

    void set(const T& newValue)
    {
        value = newValue;
        changed(value);
    }

    const std::uint32_t id;
    const std::string name;
    T value{};
    Signals::Signal<T> changed;

private:
    friend class AttributeManager;
    Attribute(std::uint32_t id, std::string name) : id(id), name(std::move(name)) {}
};
