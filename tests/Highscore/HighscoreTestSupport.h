#pragma once

#include "CapturedStdout.h"

#include "Highscore/HighscoreRecord.h"
#include "Highscore/LocalHighscore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace HighscoreTest {

using TestSupport::CapturedStdout;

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

// Records with scores given, named "P<score>", seconds = score / 10.
inline std::vector<HighscoreRecord> recordsWithScores(const std::vector<std::int64_t>& scores)
{
    std::vector<HighscoreRecord> records;
    for (const std::int64_t score : scores)
        records.push_back({"P" + std::to_string(score), score / 10, score});
    return records;
}

// Every test starts without a table, in a HOME of its own with an empty per-user folder.
class FreshHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalHighscore::destroy();
        std::string pattern = (std::filesystem::temp_directory_path() / "toruna-highscore.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mHome = pattern;
        if (const char* old = std::getenv("HOME"))
            mOldHome = old;
        ::setenv("HOME", mHome.c_str(), 1);
        std::filesystem::create_directories(folder());
    }

    void TearDown() override
    {
        LocalHighscore::destroy();
        if (mOldHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", mOldHome.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }

    std::filesystem::path folder() const { return mHome / ".toruna"; }
    std::filesystem::path tableFile() const { return folder() / ".highscore"; }

    // The names in the per-user folder, sorted.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path mHome;
    std::string mOldHome;
};

} // namespace HighscoreTest
