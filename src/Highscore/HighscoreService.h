#pragma once

#include <istream>
#include <string>

// The game's own highscore service, as the data file "highscore_service" names it:
// the default base URL and the password of submissions. The file holds lines
// "url <URL>" and "password <text>"; "#" starts a comment line.
class HighscoreService
{
public:
    HighscoreService() = delete;

    struct Config
    {
        std::string url;      // the default base URL; empty when none is known
        std::string password; // sent with every submission
    };

    // The service, read from "highscore_service" in the working folder (the game's
    // data folder) at the first use unless load() came first. Main thread only.
    static const Config& config();

    // Reads the service file at that path; a file that cannot be read is logged and
    // leaves no default service and an empty password.
    static void load(const std::string& path);

    // The file's text; unknown keys are logged and skipped.
    static Config parse(std::istream& stream, const std::string& path);

    // Back to the state before the first use (tests).
    static void forget();
};
