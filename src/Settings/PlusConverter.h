#pragma once

#include <algorithm>
#include <string>

// Turns a count into as many "+" characters (the lives on the HUD). The text
// is for display only, so it stops at kMaxPluses: a count that went wrong
// (a script setting -1 lives, which arrives as 4294967295) cannot build a
// string of gigabytes.
class PlusConverter
{
public:
    static constexpr unsigned int kMaxPluses = 99;

    void convert(const unsigned int& count, std::string& text) const
    {
        text.assign(std::min(count, kMaxPluses), '+');
    }
};
