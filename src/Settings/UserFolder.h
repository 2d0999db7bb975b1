#pragma once

#include <optional>
#include <string>

// The folder of the player's own files (settings, highscores): ".toruna" in the home
// folder, which is $HOME when it is set and not empty, else the home folder that the
// user database records for the real user id. Without either there is no folder and
// the callers keep their data in memory.
class UserFolder
{
public:
    UserFolder() = delete;

    // The folder path, or nothing when no home folder is known. Creates nothing.
    static std::optional<std::string> path();

    // The folder path after creating the folder (mode 0775 before the file-creation
    // mask) when it is missing; a failure to create it is not reported here, since
    // the following open or write reports it.
    static std::optional<std::string> create();

    // The rule itself, from the value of HOME (null when unset) and the home folder
    // of the user database entry (nothing when there is no entry).
    static std::optional<std::string> choose(const char* homeVariable, const std::optional<std::string>& databaseHome);
};
