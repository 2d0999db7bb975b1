#pragma once

#include <string>

// Turns a count into as many "+" characters (the lives on the HUD).
class PlusConverter
{
public:
    void convert(const unsigned int& count, std::string& text) const
    {
        text.clear();
        for (unsigned int i = 0; i < count; ++i)
            text += '+';
    }
};
