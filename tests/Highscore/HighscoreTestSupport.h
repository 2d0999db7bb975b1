#pragma once

#include "CapturedStdout.h"
#include "TempHome.h"

#include "Highscore/HighscoreRecord.h"
#include "Highscore/LocalHighscore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show a record as {"name", seconds, score}.
inline void PrintTo(const HighscoreRecord& record, std::ostream* out)
{
    *out << "{\"" << record.name << "\", " << record.seconds << ", " << record.score << "}";
}

namespace HighscoreTest {

using TestSupport::CapturedStdout;
using TestSupport::readFile;
using TestSupport::writeFile;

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
        mTempHome = std::make_unique<TestSupport::TempHome>("toruna-highscore");
        mHome = mTempHome->path();
        std::filesystem::create_directories(folder());
    }

    void TearDown() override
    {
        LocalHighscore::destroy();
        mTempHome.reset();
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

    std::unique_ptr<TestSupport::TempHome> mTempHome;
    std::filesystem::path mHome;
};

} // namespace HighscoreTest
