#pragma once

// The common base of attributes of every value type, so that one registry holds them all.
class IAttribute
{
public:
    virtual ~IAttribute() = default;
};
