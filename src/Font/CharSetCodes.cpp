/*
 * Maps each byte of a UTF-8 string to the character it finishes. Every byte first stands for its
 * own value; each complete sequence is then decoded, its earlier bytes cleared and its last byte
 * given the decoded code.
 */
#include "Font/CharSetCodes.h"

namespace CharSetCodes {

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Bytes of the sequence a lead byte opens, 0 for a byte that opens none.
int sequenceLength(unsigned char b)
{
    if ((b & 0xE0) == 0xC0)
        return 2;
    if ((b & 0xF0) == 0xE0)
        return 3;
    if ((b & 0xF8) == 0xF0)
        return 4;
    return 0;
}

} // namespace

std::vector<std::optional<std::uint32_t>> characterCodes(const std::string& charSet)
{
    std::vector<std::optional<std::uint32_t>> codes(charSet.size());
    for (std::size_t i = 0; i < charSet.size(); ++i)
        codes[i] = static_cast<unsigned char>(charSet[i]);
    std::size_t i = 0;
    while (i < charSet.size()) {
        const auto lead = static_cast<unsigned char>(charSet[i]);
        const int length = sequenceLength(lead);
        // A lead whose sequence runs past the end or lacks a continuation byte, and any stray
        // continuation byte, advance by one and keep their own value.
        bool complete = length > 0 && i + std::size_t(length) <= charSet.size();
        for (int k = 1; complete && k < length; ++k)
            complete = isContinuation(static_cast<unsigned char>(charSet[i + std::size_t(k)]));
        if (!complete) {
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead's payload bits: mask 0x1F for two bytes, 0x0F for three,
        // 0x07 for four; e.g. 0xC5 0x81 gives (0x05 << 6) | 0x01 = 0x141.
        std::uint32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(charSet[i + std::size_t(k)]) & 0x3F);
            codes[i + std::size_t(k) - 1] = std::nullopt;
        }
        codes[i + std::size_t(length) - 1] = code;
        i += std::size_t(length);
    }
    return codes;
}

} // namespace CharSetCodes
