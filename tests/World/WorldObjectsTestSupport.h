/*
 * Helpers for tests that touch files. They create a fresh scratch folder under HOME and make it
 * the working folder, read and write whole files, check whether a path exists, and set file times.
 */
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
#include <unistd.h>

namespace WorldObjectsTest {

using TestSupport::CapturedStdout;

// Makes a new empty folder below the test's HOME the working folder, with an
// empty Geometry/ in it.
inline std::string enterScratchFolder()
{
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. On failure the result is an empty string.
    std::string pattern = std::string(std::getenv("HOME")) + "/scratch-XXXXXX";
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0)
        return std::string();
    ::mkdir("Geometry", 0755);
    return pattern + "/";
}

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

inline void setModificationTime(const std::string& path, std::time_t seconds)
{
    // Sets both the access and modification times to the given second. AT_FDCWD makes relative
    // paths resolve from the current working folder.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace WorldObjectsTest
