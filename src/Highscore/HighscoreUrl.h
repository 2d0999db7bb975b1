#pragma once

#include <optional>
#include <string>

// The base URL of the highscore service. While the file "highscore_url" of the
// per-user folder exists, its first line is the base URL, read again at every call
// so that an edited file counts at the next request; blanks around it are trimmed and
// an empty line means the default. Once the file is found missing, the default of the
// service file (HighscoreService) is taken for the rest of the run. Only http and
// https URLs are used: any other line is logged and gives no base URL (empty), and
// no request is made. Only a regular file is read: anything else of that name (a
// FIFO, a device, a folder), which could keep the caller waiting, is logged and
// gives no base URL either.
class HighscoreUrl
{
public:
    HighscoreUrl() = delete;

    // The base URL; logs "WAAA: " and the URL (without any password in it) on the
    // debug channel. Called on the main thread, which hands the URL to the workers.
    static std::string resolve();

    // The line, trimmed, when it is an http or https URL without blanks or control
    // characters inside.
    static std::optional<std::string> accept(const std::string& line);

    // The URL with the user and password part, if any, replaced by "***".
    static std::string forLog(const std::string& url);

    // As at the start of a run: the file is consulted again (tests).
    static void forget();
};

// The base URL of the highscore service (HighscoreUrl::resolve).
std::string getHighscoreURL();
