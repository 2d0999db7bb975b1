#include "Highscore/HighscoreFile.h"
#include "Highscore/LocalHighscore.h"

#include "HighscoreTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace HighscoreTest;

namespace {

class HighscoreKillTest : public FreshHome
{
};

} // namespace

// A child process saves the table over and over and is killed at a random moment,
// 200 times: the file always holds the old or the new table, whole.
TEST_F(HighscoreKillTest, AKilledSaveLeavesTheOldOrTheNewTable)
{
    std::vector<HighscoreRecord> newRecords;
    for (int i = 0; i < 16; ++i)
        newRecords.push_back({"NEW " + std::string(200, static_cast<char>('A' + i)), i, 100000 - i});
    const std::string oldText = HighscoreFile::format({{"OLD", 1, 10}, {"OLDER", 2, 5}});
    const std::string newText = HighscoreFile::format(newRecords);

    LocalHighscore* table = LocalHighscore::Instance();
    table->initialize(".scratch", 16);
    for (const HighscoreRecord& record : newRecords)
        table->addHighscore(record);
    ASSERT_EQ(HighscoreFile::format(table->records()), newText);

    // How long one save takes here sets the range of the kill moments.
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(table->exportTo(".highscore"));
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed) / 5;
    const long range = std::min<long>(3 * perSave.count() + 1000, 20000);

    std::mt19937 random(1212);
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        writeFile(tableFile(), oldText);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                table->exportTo(".highscore");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, range)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string text = readFile(tableFile());
        if (text == oldText)
            ++sawOld;
        else if (text == newText)
            ++sawNew;
        else
            FAIL() << "round " << round << ": the file holds neither table:\n" << text;
    }
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    std::cout << "kill moments 0.." << range << " us: old table " << sawOld << " times, new table " << sawNew
              << " times" << std::endl;

    // The next start reads the file without complaint and clears the killed writers' leftovers.
    CapturedStdout out;
    LocalHighscore::destroy();
    LocalHighscore::Instance()->initialize(".highscore", 16);
    EXPECT_EQ(out.count("Error:"), 0) << out.text();
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{".highscore", ".highscore.lock", ".scratch", ".scratch.lock"}));
}
