#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The encoding of form bodies and query strings: every byte outside the unreserved
// set (A-Z, a-z, 0-9, "-", ".", "_", "~") becomes "%" and two upper-case hexadecimal
// digits, so that "+", "&", "=" and blanks in a value arrive as they were sent.
class FormEncoding
{
public:
    FormEncoding() = delete;

    using Items = std::vector<std::pair<std::string, std::string>>;

    static std::string percentEncode(std::string_view text);

    // "name=value" of every item in order, joined by "&", names and values encoded.
    static std::string encode(const Items& items);
};
