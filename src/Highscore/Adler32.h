#pragma once

#include <string>

// The Adler-32 checksum of the text (sums modulo 65521 over the unsigned bytes, the
// first from 1, the second from 0; value second * 65536 + first) as eight lower-case
// hexadecimal digits. adler32("") is "00000001".
std::string adler32(const std::string& text);
