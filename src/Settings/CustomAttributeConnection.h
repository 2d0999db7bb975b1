/*
 * Keeps a text attribute in step with a source attribute through a converter held by the
 * connection itself. The manager binds sourceChanged to the source's change signal, and each
 * change is converted and then set on the target, which notifies the target's observers.
 */
#pragma once

#include "Settings/Attribute.h"
#include "Settings/IAttributeConnection.h"
#include "Settings/MemberFunctionBinding.h"

// Like AttributeConnection, with the text made by a converter object of its own.
template <typename S, typename T, typename Converter>
class CustomAttributeConnection : public IAttributeConnection
{
public:
    CustomAttributeConnection(typename Attribute<S>::Shared source, typename Attribute<T>::Shared target)
        : sourceAttribute(std::move(source)), targetAttribute(std::move(target))
    {
    }

    ~CustomAttributeConnection() override
    {
        // The signal removes entries by comparing bindings, so a fresh binding of the same object
        // and function finds the one connect added. Without this, a destroyed connection would
        // stay bound.
        sourceAttribute->changed.disconnect(
            Signals::bind<CustomAttributeConnection>(this, &CustomAttributeConnection::sourceChanged));
    }

    CustomAttributeConnection(const CustomAttributeConnection&) = delete;
    CustomAttributeConnection& operator=(const CustomAttributeConnection&) = delete;

    void sourceChanged(const S& value)
    {
        T text{};
        // Each connection has its own converter, so any state it keeps is not shared with other
        // connections.
        converter.convert(value, text);
        targetAttribute->set(text);
    }

    typename Attribute<S>::Shared sourceAttribute;
    typename Attribute<T>::Shared targetAttribute;
    Converter converter;
};
