/*
 * Splits and parses text for the file readers. Every number conversion, isNumber included, goes
 * through the convert template. It drops a single leading plus, requires from_chars to use up the
 * whole word, and for floating types also requires a finite result. splitAtBlanks copies the views
 * that splitAtBlanksView finds.
 */
#include "Kit/Base/StringOperations.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Kit::Base::StringOperations {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A leading "+" is accepted like a text input stream does; from_chars does not.
std::string_view dropPlus(std::string_view word)
{
    // The plus goes only when a non-sign follows. "+-1" and "++1" keep it and then fail, and so
    // does a lone "+".
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    return word;
}

template <typename T>
T convert(std::string_view word, bool* ok)
{
    word = dropPlus(word);
    T value{};
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // An empty word, a parse error or leftover text all fail: for "12x", from_chars stops at "x",
    // so ptr falls short of end.
    bool good = !word.empty() && ec == std::errc() && ptr == end;
    // from_chars also accepts text such as "inf" or "nan"; those values are rejected here.
    if constexpr (std::is_floating_point_v<T>)
        good = good && std::isfinite(value);
    // Every failure returns zero, even when from_chars has already written a partial value.
    if (!good)
        value = T{};
    if (ok)
        *ok = good;
    return value;
}

} // namespace

void splitFileExtension(const std::string& fullName, std::string& file, std::string& extension)
{
    const std::size_t slash = fullName.find_last_of('/');
    const std::size_t dot = fullName.find_last_of('.');
    // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        file = fullName;
        extension.clear();
        return;
    }
    extension = fullName.substr(dot + 1);
    file = fullName.substr(0, dot);
}

std::string getFileExtension(const std::string& fullName)
{
    std::string file, extension;
    splitFileExtension(fullName, file, extension);
    return extension;
}

std::vector<std::string> split(std::string_view text, char delimiter, bool keepEmptyParts)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(delimiter, start);
        // After the last delimiter the loop runs once more for the tail, so "a/" gives "a" and ""
        // when empty parts are kept.
        const std::size_t stop = found == std::string_view::npos ? text.size() : found;
        if (keepEmptyParts || stop > start)
            parts.emplace_back(text.substr(start, stop - start));
        if (found == std::string_view::npos)
            break;
        start = found + 1;
    }
    return parts;
}

std::vector<std::string_view> splitAtBlanksView(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        // Skips blanks, then takes a run of non-blanks. Blanks at the end leave an empty run,
        // which is not pushed.
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::vector<std::string> splitAtBlanks(std::string_view text)
{
    std::vector<std::string> words;
    for (std::string_view word : splitAtBlanksView(text))
        words.emplace_back(word);
    return words;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a prefix longer than the text compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isNumber(std::string_view word)
{
    // Parsing as double makes integers and fractions both count as numbers.
    bool ok = false;
    toDouble(word, &ok);
    return ok;
}

float toFloat(std::string_view word, bool* ok)
{
    return convert<float>(word, ok);
}

double toDouble(std::string_view word, bool* ok)
{
    return convert<double>(word, ok);
}

int toInt(std::string_view word, bool* ok)
{
    return convert<int>(word, ok);
}

unsigned int toUnsignedInt(std::string_view word, bool* ok)
{
    return convert<unsigned int>(word, ok);
}

} // namespace Kit::Base::StringOperations
