#pragma once

#include <optional>
#include <string>
#include <vector>

// What the client takes from the service's replies. A reply that does not have the
// expected shape counts as no reply, so that nothing but a position or list lines
// reaches the screens.
class HighscoreReply
{
public:
    HighscoreReply() = delete;

    static constexpr std::size_t kLines = 10;
    // Longest list line shown; longer ones are cut.
    static constexpr std::size_t kLineLength = 80;

    // The position: the reply's first line with blanks around it trimmed, when it
    // is a whole number of at most ten digits.
    static std::optional<std::string> position(const std::string& body);

    // The ten list lines: the reply's non-empty lines in order (a carriage return
    // before the line feed dropped), "" past the last one. A reply holding bytes
    // other than printable ASCII, blanks and line ends gives nothing.
    static std::optional<std::vector<std::string>> lines(const std::string& body);
};
