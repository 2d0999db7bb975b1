#pragma once

#include <locale>
#include <sstream>
#include <string>

// Writes a value as text the way a default output stream does in the classic locale:
// integers in plain decimal, floats in general notation with at most six significant
// digits (as printf's %g), texts unchanged.
template <typename S, typename T>
void convert(const S& source, T& target)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << source;
    target = stream.str();
}

inline void convert(const std::string& source, std::string& target)
{
    target = source;
}
