#pragma once

#include "Settings/Attribute.h"
#include "Settings/Convert.h"
#include "Settings/IAttributeConnection.h"
#include "Settings/MemberFunctionBinding.h"

// Keeps a text attribute equal to the text of a source attribute: every change of the
// source is converted, assigned to the target and announced to the target's observers.
template <typename S, typename T>
class AttributeConnection : public IAttributeConnection
{
public:
    AttributeConnection(typename Attribute<S>::Shared source, typename Attribute<T>::Shared target)
        : sourceAttribute(std::move(source)), targetAttribute(std::move(target))
    {
    }

    ~AttributeConnection() override
    {
        sourceAttribute->changed.disconnect(Signals::bind<AttributeConnection>(this, &AttributeConnection::sourceChanged));
    }

    AttributeConnection(const AttributeConnection&) = delete;
    AttributeConnection& operator=(const AttributeConnection&) = delete;

    void sourceChanged(const S& value)
    {
        T text{};
        convert(value, text);
        targetAttribute->set(text);
    }

    typename Attribute<S>::Shared sourceAttribute;
    typename Attribute<T>::Shared targetAttribute;
};
