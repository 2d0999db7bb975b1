#pragma once

#include <cstdint>
#include <string>

// One finished run in the highscore table.
struct HighscoreRecord
{
    std::string name;         // the player's name, bytes as typed
    std::int64_t seconds = 0; // duration of the run, whole seconds (truncated)
    std::int64_t score = 0;   // the run's score (truncated)

    bool operator==(const HighscoreRecord&) const = default;
};

// The table order: true when a's score is greater than b's.
bool highscoreSort(const HighscoreRecord& a, const HighscoreRecord& b);
