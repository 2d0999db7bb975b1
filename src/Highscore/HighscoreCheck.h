#pragma once

#include "Highscore/HighscoreRecord.h"

#include <string>
#include <vector>

// The check line of the highscore file: six printable characters computed from the
// records, so that a table edited by hand is refused when it is read back.
class HighscoreCheck
{
public:
    HighscoreCheck() = delete;

    // The check line of the records, in the order given.
    static std::string of(const std::vector<HighscoreRecord>& records);

    // The text the check line is computed over: the salts around the record count
    // and every record's name, seconds and score, each followed by one blank.
    static std::string text(const std::vector<HighscoreRecord>& records);
};
