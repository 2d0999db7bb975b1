#pragma once

#include <string>
#include <vector>

// The game reads all its data relative to the folder it is started in (run.sh
// starts it in build/data). Started anywhere else it would log hundreds of
// missing files and show a black window; the entry point asks first.
class DataFolder
{
public:
    // The data's top folders, each of which the game cannot do without.
    static const std::vector<std::string>& requiredFolders();

    // The required folders that `root` lacks, in the order above; empty when
    // all are there.
    static std::vector<std::string> missingFolders(const std::string& root);

    // The one line that says what is wrong, e.g.
    //   "No game data in /home/me: the folders Shader, Texture are missing.
    //    Start the game in its data folder (build/data), as ./run.sh does."
    static std::string problem(const std::string& root, const std::vector<std::string>& missing);
};
