#pragma once

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace KitTest {

// Captures standard output (where the log channels write) while it lives.
class CapturedStdout
{
public:
    CapturedStdout() : mOld(std::cout.rdbuf(mBuffer.rdbuf())) {}
    ~CapturedStdout() { std::cout.rdbuf(mOld); }
    std::string text() const { return mBuffer.str(); }

private:
    std::ostringstream mBuffer;
    std::streambuf* mOld;
};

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
