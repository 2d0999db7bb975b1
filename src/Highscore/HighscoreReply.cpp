/*
 * Checks the service's reply bodies and keeps only a short digit string or up to kLines printable
 * lines, rejecting any other shape as a whole.
 */
#include "Highscore/HighscoreReply.h"

#include <algorithm>

std::optional<std::string> HighscoreReply::position(const std::string& body)
{
    // Without a line feed, the whole body counts as the first line.
    const std::string line = body.substr(0, body.find('\n'));
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string number = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    // Example: " 42\r" trims to "42" and passes, while "4 2", "-1" or an eleven-digit number give
    // nothing.
    if (number.size() > 10 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return number;
}

std::optional<std::vector<std::string>> HighscoreReply::lines(const std::string& body)
{
    const bool readable = std::all_of(body.begin(), body.end(), [](char c) {
        // Tabs and other control bytes fail this test, as does any byte above 0x7e.
        return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\r';
    });
    if (!readable)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size() && lines.size() < kLines) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos)
            end = body.size();
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A carriage return anywhere except directly before the line feed rejects the whole reply.
        if (line.find('\r') != std::string::npos)
            return std::nullopt;
        if (!line.empty())
            lines.push_back(line.substr(0, kLineLength));
        start = end + 1;
    }
    lines.resize(kLines);
    return lines;
}
