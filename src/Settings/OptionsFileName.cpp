/*
 * Builds the base name of the settings files and warns only once if there is no home folder.
 */
#include "Settings/OptionsFileName.h"

#include "Kit/Utils/Log.h"
#include "Settings/UserFolder.h"

#include <atomic>

std::string getOptionsFileName()
{
    const auto folder = UserFolder::create();
    if (!folder) {
        // exchange sets the flag and returns its old value in one step, so only one caller warns,
        // even across threads.
        static std::atomic<bool> sWarned{false};
        if (!sWarned.exchange(true))
            Kit::Utils::warning() << "Settings: No home folder found; settings are kept in memory only." << std::endl;
        return std::string();
    }
    return *folder + "/settings.";
}
