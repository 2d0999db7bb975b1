/*
 * Finds the player's folder: HOME when set and not empty, else the password database's home folder
 * for the real user id, each with "/.toruna" appended. choose() holds just the rule, path()
 * gathers its inputs and create() also makes the folder.
 */
#include "Settings/UserFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<std::string> databaseHome()
{
    // sysconf returns -1 when there is no fixed limit; 16384 bytes is then the starting size.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* result = nullptr;
    for (;;) {
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result);
        // ERANGE means the buffer was too small: it doubles from 16384 up to 1048576 bytes, and an
        // ERANGE at that size falls through and gives nothing.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || result == nullptr || result->pw_dir == nullptr)
            return std::nullopt;
        return std::string(result->pw_dir);
    }
}

} // namespace

std::optional<std::string> UserFolder::choose(const char* homeVariable, const std::optional<std::string>& databaseHome)
{
    if (homeVariable != nullptr && homeVariable[0] != '\0')
        return std::string(homeVariable) + "/.toruna";
    if (databaseHome && !databaseHome->empty())
        return *databaseHome + "/.toruna";
    return std::nullopt;
}

std::optional<std::string> UserFolder::path()
{
    const char* home = std::getenv("HOME");
    // Checking HOME here skips the database lookup when HOME decides anyway.
    if (home != nullptr && home[0] != '\0')
        return choose(home, std::nullopt);
    return choose(nullptr, databaseHome());
}

std::optional<std::string> UserFolder::create()
{
    auto folder = path();
    // A folder that already exists makes mkdir fail, which is ignored like any other failure.
    if (folder)
        ::mkdir(folder->c_str(), 0775);
    return folder;
}
