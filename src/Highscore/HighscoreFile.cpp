/*
 * Writes and reads the highscore table as text. format() writes the count, each record's
 * length-prefixed name, seconds and score, then HighscoreCheck::of over the same records. parse()
 * reads that layout back and accepts it only when the check it computes over the records it read
 * equals the stored check line, so both sides depend on the same record order. storableName() cuts
 * a name to what parse() returns unchanged.
 */
#include "Highscore/HighscoreFile.h"

#include "Highscore/HighscoreCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <locale>

std::string HighscoreFile::format(const std::vector<HighscoreRecord>& records)
{
    // Example: one record named "Ann" with 42 seconds and 1200 points gives "1\n3 Ann\n42\n1200\n"
    // followed by the check line.
    std::string text = std::to_string(records.size()) + "\n";
    for (const HighscoreRecord& record : records) {
        text += std::to_string(record.name.size()) + " " + record.name + "\n";
        text += std::to_string(record.seconds) + "\n";
        text += std::to_string(record.score) + "\n";
    }
    text += HighscoreCheck::of(records) + "\n";
    return text;
}

std::string HighscoreFile::storableName(const std::string& name)
{
    // With no NUL, find gives npos and the length limit decides: "ab" stays "ab", a 5000-byte name
    // keeps its first 3000 bytes, and "ab\0cd" gives "ab".
    return name.substr(0, std::min(name.find('\0'), static_cast<std::size_t>(kMaxNameLength)));
}

HighscoreFile::Content HighscoreFile::parse(std::istream& stream)
{
    // The classic locale reads plain digits whatever global locale is set, matching what
    // std::to_string writes in format().
    stream.imbue(std::locale::classic());
    Content failed;
    failed.problem = Problem::Damaged;

    std::int32_t count = 0;
    if (!(stream >> count))
        return failed;
    if (count > kMaxRecords)
        return {{}, Problem::TooManyRecords};

    std::vector<HighscoreRecord> records;
    std::array<char, kMaxNameLength> name{};
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!(stream >> length))
            return failed;
        if (length > kMaxNameLength)
            return {{}, Problem::NameTooLong};
        if (length < 0)
            return {{}, Problem::NegativeNameLength};
        char blank = 0;
        // This consumes the single separator byte after the length, so a name that starts with a
        // blank or a line feed keeps it.
        if (!stream.get(blank))
            return failed;
        if (!stream.read(name.data(), length))
            return failed;
        HighscoreRecord record;
        // The name ends at its first NUL byte within the bytes read.
        record.name.assign(name.data(), ::strnlen(name.data(), static_cast<std::size_t>(length)));
        if (!(stream >> record.seconds >> record.score))
            return failed;
        records.push_back(std::move(record));
    }

    // The stored check line is one word; a longer word cannot match, so it is cut.
    std::string stored;
    stream.width(16);
    if (!(stream >> stored) || stored != HighscoreCheck::of(records))
        return failed;
    return {std::move(records), Problem::None};
}

const char* HighscoreFile::describe(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return "no problem";
    case Problem::NameTooLong:
        return "string too long in highscore";
    case Problem::NegativeNameLength:
        return "negative string length in highscore";
    case Problem::TooManyRecords:
        return "too many records in highscore";
    case Problem::Damaged:
        break;
    }
    return "integrity check failed";
}
