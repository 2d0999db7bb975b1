#pragma once

#include "CapturedStdout.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace KitTest {

using TestSupport::CapturedStdout;

// The test's own temporary folder (each test process gets a fresh HOME).
inline std::string folder()
{
    return std::string(std::getenv("HOME")) + "/";
}

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Gives the file a modification time of `seconds` after the epoch, so a
// change is seen however coarse the file system's clock is.
inline void setModificationTime(const std::string& path, std::time_t seconds)
{
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace KitTest
