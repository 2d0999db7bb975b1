#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct Resolution;

// The text form of setting values, in the classic notation whatever the locale of the
// stream: integers in decimal, bools as 1 and 0, floats in general notation with six
// significant digits, resolutions as five numbers.
//
// Reading takes one value after optional white space. It fails, with the stream in
// the failed state and the target untouched, on anything that is not a whole value
// of the type: letters, a bool other than 0 or 1, a sign before an unsigned number,
// a number out of range, a float that is not finite.
class ValueText
{
public:
    static bool read(std::istream& stream, int& value);
    static bool read(std::istream& stream, std::uint32_t& value);
    static bool read(std::istream& stream, bool& value);
    static bool read(std::istream& stream, float& value);
    static bool read(std::istream& stream, Resolution& value);

    template <typename T>
    static std::string text(const T& value);
};

extern template std::string ValueText::text<int>(const int&);
extern template std::string ValueText::text<std::uint32_t>(const std::uint32_t&);
extern template std::string ValueText::text<bool>(const bool&);
extern template std::string ValueText::text<float>(const float&);
extern template std::string ValueText::text<Resolution>(const Resolution&);
