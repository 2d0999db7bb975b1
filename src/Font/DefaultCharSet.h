#pragma once

#include <string>

// The bytes whose glyphs the fonts load, in order: digits, letters, the German
// umlauts and a set of signs, as UTF-8 (so the lead bytes 0xC3 and 0xC2 occur
// several times). It holds no space and no at sign.
extern const std::string DefaultCharSet;
