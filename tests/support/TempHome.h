#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace TestSupport {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// A fresh, empty temporary folder set as HOME while it lives; the old HOME comes
// back and the folder goes away with it. Usable by tests and benchmarks alike.
class TempHome
{
public:
    explicit TempHome(const std::string& prefix = "toruna-home")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary HOME in " + pattern);
        mPath = pattern;
        if (const char* old = std::getenv("HOME"))
            mOldHome = old;
        ::setenv("HOME", mPath.c_str(), 1);
    }

    ~TempHome()
    {
        if (mOldHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", mOldHome.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
    std::string mOldHome;
};

} // namespace TestSupport
