#pragma once

#include <cstdint>
#include <iosfwd>

// A display mode: size in pixels and bits per colour channel.
struct Resolution
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t redBits = 0;
    std::uint32_t greenBits = 0;
    std::uint32_t blueBits = 0;

    bool operator==(const Resolution&) const = default;
};

// Five decimal numbers separated by single blanks, no line end.
std::ostream& operator<<(std::ostream& stream, const Resolution& resolution);

// Five unsigned numbers separated by any white space. A missing number, a sign or a
// number out of range fails the stream and leaves the resolution as it was.
std::istream& operator>>(std::istream& stream, Resolution& resolution);
