#pragma once

// The common base of attribute connections of every value type.
class IAttributeConnection
{
public:
    virtual ~IAttributeConnection() = default;
};
