#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which character each byte of a character set stands for. Text is drawn one
// byte per glyph, so a character that UTF-8 writes as several bytes is drawn
// by its last byte: that byte takes the whole character's glyph, and the bytes
// before it (the lead byte and further continuation bytes) take none (empty,
// no advance). ASCII bytes, and bytes of a broken sequence, stand for
// themselves (read as Latin-1).
namespace CharSetCodes {

// One entry per byte of the set: the character code to load, or nothing for
// a byte that opens a multi-byte character.
std::vector<std::optional<std::uint32_t>> characterCodes(const std::string& charSet);

} // namespace CharSetCodes
