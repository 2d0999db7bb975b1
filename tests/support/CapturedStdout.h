#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace TestSupport {

// Captures standard output, where the log channels write, while it lives.
class CapturedStdout
{
public:
    CapturedStdout() : mOld(std::cout.rdbuf(mBuffer.rdbuf())) {}
    ~CapturedStdout() { std::cout.rdbuf(mOld); }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    std::string text() const { return mBuffer.str(); }

    // How often the text occurs in what was captured.
    int count(const std::string& needle) const
    {
        int n = 0;
        const std::string all = text();
        for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1))
            ++n;
        return n;
    }

private:
    std::ostringstream mBuffer;
    std::streambuf* mOld;
};

} // namespace TestSupport
