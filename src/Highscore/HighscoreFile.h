#pragma once

#include "Highscore/HighscoreRecord.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The text of the highscore file: the record count, each record as a line of its
// name's byte length, a blank and the name, then a line of seconds and a line of
// score, and the check line last. The length prefix delimits the name, so a name may
// hold blanks and line feeds.
class HighscoreFile
{
public:
    HighscoreFile() = delete;

    // Longest name the reader takes.
    static constexpr std::int32_t kMaxNameLength = 3000;
    // Most records the reader takes; the game keeps far fewer, so a larger count
    // can only come from a damaged file.
    static constexpr std::int32_t kMaxRecords = 100000;

    enum class Problem
    {
        None,
        NameTooLong,
        NegativeNameLength,
        TooManyRecords,
        Damaged, // unreadable number or name, cut short, or a wrong check line
    };

    struct Content
    {
        std::vector<HighscoreRecord> records; // in file order; empty unless problem is None
        Problem problem = Problem::None;
    };

    // The file text of the records, in the order given.
    static std::string format(const std::vector<HighscoreRecord>& records);

    // The part of the name that parse() reads back as written: up to its first
    // NUL byte (the reader ends a name there), and at most kMaxNameLength bytes
    // (the reader refuses a longer one, and with it the whole file).
    static std::string storableName(const std::string& name);

    // Reads a file text. The reading stops at the first item that cannot be read;
    // anything but an intact file with a matching check line yields no records.
    // Memory grows only with what the text really holds.
    static Content parse(std::istream& stream);

    // The log text of a problem: "integrity check failed", "string too long in highscore", ...
    static const char* describe(Problem problem);
};
