/*
 * Percent-encodes text byte by byte and joins name/value pairs with "=" and "&" into a form body.
 */
#include "Highscore/FormEncoding.h"

namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string FormEncoding::percentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Taken as unsigned so that bytes above 127 index the hex table by their value. For
        // example, 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string FormEncoding::encode(const Items& items)
{
    std::string form;
    for (const auto& [name, value] : items) {
        // The separator goes before every item except the first, and an empty list gives an empty
        // string.
        if (!form.empty())
            form += '&';
        form += percentEncode(name);
        form += '=';
        form += percentEncode(value);
    }
    return form;
}
