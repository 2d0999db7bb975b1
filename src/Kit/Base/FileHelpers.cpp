/*
 * Reads file data through POSIX stat: a nanosecond modification stamp for change checks, and a
 * test for regular files.
 */
#include "Kit/Base/FileHelpers.h"

#include <sys/stat.h>

namespace Kit::Base::FileHelpers {

std::int64_t getFileModificationTime(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    // Seconds scaled to nanoseconds plus the nanosecond part: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace Kit::Base::FileHelpers
