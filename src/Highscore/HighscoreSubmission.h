#pragma once

#include <cstdint>
#include <string>

// Everything a submitted run sends to the highscore service.
struct HighscoreSubmission
{
    std::uint32_t score = 0;
    std::string name;
    float seconds = 0.0f;
    bool cheater = false;      // the Player cheated in this run
    bool cheatsActive = false; // the game runs with "-cheats"
    std::string password;      // of the service file
    std::string profile;       // the profiler report
    std::string statistics;    // the run's statistics as JSON
};
