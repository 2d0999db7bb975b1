#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small string helpers shared by the file readers.
namespace Kit::Base::StringOperations {

// Splits a file name at its extension: the extension is the text after the
// last "." of the last path component, without the dot ("font.ttf" gives
// "font" and "ttf"). A name without an extension gives an empty extension and
// the whole name as file.
void splitFileExtension(const std::string& fullName, std::string& file, std::string& extension);

// The extension alone, as splitFileExtension gives it.
std::string getFileExtension(const std::string& fullName);

// Splits at every occurrence of the delimiter. With keepEmptyParts the parts
// between two adjacent delimiters (and before a leading or after a trailing
// one) are kept as empty strings: "1//3" at "/" gives "1", "", "3".
std::vector<std::string> split(std::string_view text, char delimiter, bool keepEmptyParts = true);

// Splits at blanks (spaces, tabs, carriage returns and other white space),
// dropping empty words: "f  1 2\r" gives "f", "1", "2".
std::vector<std::string> splitAtBlanks(std::string_view text);

// Same as splitAtBlanks, without copying: the views point into text.
std::vector<std::string_view> splitAtBlanksView(std::string_view text);

// The text without the blanks and line breaks at its end.
std::string_view withoutTrailingBlanks(std::string_view text);

bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);

// True when the whole word is one finite decimal number (an optional sign,
// digits with an optional fraction and exponent), e.g. "-1.5e3" or "+2".
bool isNumber(std::string_view word);

// Converts a whole word. On failure (not a number, trailing text, out of
// range) the result is 0 and *ok, when given, is set to false.
float toFloat(std::string_view word, bool* ok = nullptr);
double toDouble(std::string_view word, bool* ok = nullptr);
int toInt(std::string_view word, bool* ok = nullptr);
unsigned int toUnsignedInt(std::string_view word, bool* ok = nullptr);

} // namespace Kit::Base::StringOperations
