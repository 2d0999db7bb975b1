/*
 * Reads and writes setting values in the classic locale. Every reader except the Resolution one
 * goes through readClassic, which reads into a local and copies it into the target only on
 * success, so a failed read leaves the target unchanged; the unsigned and float readers add their
 * own checks around it. text() is instantiated here for the five value types.
 */
#include "Settings/ValueText.h"

#include "Settings/Resolution.h"

#include <cmath>
#include <istream>
#include <locale>
#include <sstream>

namespace {

// Reads with the classic locale and gives the stream its own locale back.
template <typename T>
bool readClassic(std::istream& stream, T& value)
{
    T read{};
    // The stream's own locale is put back right after the read, so the caller's formatting is
    // unchanged.
    if (stream.getloc() == std::locale::classic()) {
        stream >> read;
    } else {
        const std::locale previous = stream.imbue(std::locale::classic());
        stream >> read;
        stream.imbue(previous);
    }
    if (stream.fail())
        return false;
    value = read;
    return true;
}

} // namespace

bool ValueText::read(std::istream& stream, int& value)
{
    return readClassic(stream, value);
}

bool ValueText::read(std::istream& stream, std::uint32_t& value)
{
    // The stream would take "-1" as the largest unsigned number.
    stream >> std::ws;
    const auto next = stream.peek();
    // Both signs are refused, so "+5" fails as well as "-1"; the failbit matches a parse failure.
    if (next == '-' || next == '+') {
        stream.setstate(std::ios::failbit);
        return false;
    }
    return readClassic(stream, value);
}

bool ValueText::read(std::istream& stream, bool& value)
{
    // Without boolalpha the stream takes exactly 0 or 1.
    return readClassic(stream, value);
}

bool ValueText::read(std::istream& stream, float& value)
{
    float read = 0.0f;
    if (!readClassic(stream, read))
        return false;
    // A non-finite result is treated like unreadable text: failbit set and the target left as it
    // was.
    if (!std::isfinite(read)) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    value = read;
    return true;
}

bool ValueText::read(std::istream& stream, Resolution& value)
{
    Resolution read;
    // Resolution uses its own extraction operator, without the locale swap.
    stream >> read;
    if (stream.fail())
        return false;
    value = read;
    return true;
}

template <typename T>
std::string ValueText::text(const T& value)
{
    // Floats are written with six significant digits, so 0.015f becomes "0.015".
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

template std::string ValueText::text<int>(const int&);
template std::string ValueText::text<std::uint32_t>(const std::uint32_t&);
template std::string ValueText::text<bool>(const bool&);
template std::string ValueText::text<float>(const float&);
template std::string ValueText::text<Resolution>(const Resolution&);
