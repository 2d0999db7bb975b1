/*
 * Checks the working folder for the game's required data folders and builds a single message that
 * names the missing ones.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>

const std::vector<std::string>& DataFolder::requiredFolders()
{
    static const std::vector<std::string> folders{"Shader", "Geometry", "Texture", "Font", "LuaScripts", "Audio"};
    return folders;
}

std::vector<std::string> DataFolder::missingFolders(const std::string& root)
{
    std::vector<std::string> missing;
    for (const std::string& folder : requiredFolders()) {
        // The error_code overload keeps lookup failures such as a denied permission from throwing;
        // such a folder counts as missing.
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::path(root) / folder, error))
            missing.push_back(folder);
    }
    return missing;
}

std::string DataFolder::problem(const std::string& root, const std::vector<std::string>& missing)
{
    std::string names;
    for (const std::string& folder : missing)
        names += (names.empty() ? "" : ", ") + folder;
    return "No game data in " + root + ": the folder" + (missing.size() == 1 ? " " : "s ") + names +
           (missing.size() == 1 ? " is" : " are") +
           " missing. Start the game in its data folder (build/data), as ./run.sh does.";
}
