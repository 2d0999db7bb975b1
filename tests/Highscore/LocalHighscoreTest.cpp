/*
 * Tests LocalHighscore and HighscoreFile end to end. They cover round trips of odd names and
 * extreme numbers, the file layout and its check line, and damaged files that are moved aside
 * while nothing is imported. They also cover name and count limits, trimming to the best records,
 * import merging, write-through on each add, failed writes and the display lines with their
 * attributes. Each test runs in a FreshHome. restart() mimics a new game start by destroying the
 * singleton and re-reading the file. CapturedStdout collects log output, whose "Error:" and
 * "Warning:" lines are counted.
 */
#include "Highscore/HighscoreCheck.h"
#include "Highscore/HighscoreFile.h"
#include "Highscore/LocalHighscore.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"

#include "HighscoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace HighscoreTest;

namespace {

class LocalHighscoreTest : public FreshHome
{
protected:
    // A new table, as the next start of the game makes it: read from the file.
    LocalHighscore* restart(int limit = 16)
    {
        // The singleton must be destroyed first, or Instance() would return the old table without
        // reading the file.
        LocalHighscore::destroy();
        LocalHighscore* table = LocalHighscore::Instance();
        table->initialize(".highscore", limit);
        return table;
    }

    std::string attribute(const std::string& name)
    {
        return AttributeManager::get<std::string>(name)->value;
    }
};

// Names with spaces, newlines, non-ASCII bytes, digits that look like file fields, the empty name
// and the longest accepted name, with the int64 extremes as numbers.
const std::vector<HighscoreRecord> kOddNames = {
    {"ABC", 95, 12000},
    {"JO HN", 40, 800},
    {"two\nlines", 7, 799},
    {" lead and trail ", 0, 0},
    {"", 3, -5},
    {"\xc3\xa9t\xff\x80", -1, std::numeric_limits<std::int64_t>::min()},
    {"big", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
    {"12 34\n56", 1, 1},
    {std::string(HighscoreFile::kMaxNameLength, 'N'), 5, 5},
};

} // namespace

TEST_F(LocalHighscoreTest, WrittenTableReadsBackWithOddNamesAndNumbers)
{
    LocalHighscore* table = restart();
    for (const HighscoreRecord& record : kOddNames)
        EXPECT_TRUE(table->addHighscore(record));
    std::vector<HighscoreRecord> expected = kOddNames;
    // highscoreSort gives the order the table keeps; stable_sort keeps equal scores in insertion
    // order.
    std::stable_sort(expected.begin(), expected.end(), highscoreSort);
    ASSERT_EQ(table->records(), expected);

    CapturedStdout out;
    EXPECT_EQ(restart()->records(), expected);
    EXPECT_EQ(out.count("Error:"), 0) << out.text();
    // Each add writes the whole table, so the file already equals the formatted sorted list.
    EXPECT_EQ(readFile(tableFile()), HighscoreFile::format(expected));
}

TEST_F(LocalHighscoreTest, FileLayoutIsCountRecordsAndCheckLine)
{
    const std::vector<HighscoreRecord> records = {{"ABC", 95, 12000}, {"JO HN", 40, 800}};
    const std::string check = HighscoreCheck::of(records);
    // Layout: the count, then for each record "<byte length> <name>", a seconds line and a score
    // line, and finally the check line.
    EXPECT_EQ(HighscoreFile::format(records), "2\n3 ABC\n95\n12000\n5 JO HN\n40\n800\n" + check + "\n");
    EXPECT_EQ(HighscoreFile::format({}), "0\n" + HighscoreCheck::of({}) + "\n");

    // An empty table is written as "0" and its check line, and reads back empty.
    LocalHighscore::Instance()->exportTo(".highscore");
    EXPECT_EQ(readFile(tableFile()), "0\n" + HighscoreCheck::of({}) + "\n");
    CapturedStdout out;
    EXPECT_TRUE(restart()->records().empty());
    EXPECT_EQ(out.count("Error:"), 0);
}

TEST_F(LocalHighscoreTest, CheckLineIsSixPrintableCharactersThatFollowEveryByte)
{
    std::mt19937_64 random(24);
    for (int round = 0; round < 300; ++round) {
        std::vector<HighscoreRecord> records;
        // Up to four records with names of 0 to 11 random bytes and any 64-bit numbers.
        const int count = static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i) {
            std::string name;
            for (int k = static_cast<int>(random() % 12); k > 0; --k)
                name += static_cast<char>(random());
            records.push_back({name, static_cast<std::int64_t>(random()), static_cast<std::int64_t>(random())});
        }
        const std::string check = HighscoreCheck::of(records);
        ASSERT_EQ(check.size(), 6u);
        // 33..126 is printable ASCII without the space.
        for (const char c : check)
            ASSERT_TRUE(c >= 33 && c <= 126) << static_cast<int>(c);
        // getCheckString gives the same line as HighscoreCheck::of.
        EXPECT_EQ(LocalHighscore::getCheckString(records), check);
    }
    // Long texts make the accumulators wrap many times over (UBSan watches this).
    const std::vector<HighscoreRecord> longName = {{std::string(100000, '\x80'), -1, -1}};
    EXPECT_EQ(HighscoreCheck::of(longName).size(), 6u);

    const std::vector<HighscoreRecord> base = {{"ABC", 95, 12000}};
    const std::string baseCheck = HighscoreCheck::of(base);
    // Every change of a record changes the line, also those that keep the sum of the
    // bytes: swapped digits, one byte up and another down, swapped fields.
    for (const std::vector<HighscoreRecord>& changed : std::vector<std::vector<HighscoreRecord>>{
             {{"ABD", 95, 12000}}, {{"ABC", 96, 12000}}, {{"ABC", 95, 12001}}, {{"ABC", 95, 21000}},
             {{"ACB", 95, 12000}}, {{"BBB", 95, 12000}}, {{"ABC", 95, 13000}}, {{"ABC", 12000, 95}},
             {{"ABC", 59, 12000}}, {}})
        EXPECT_NE(HighscoreCheck::of(changed), baseCheck);
}

TEST_F(LocalHighscoreTest, DamagedFilesImportNothingAndAreKeptAside)
{
    const std::string good = HighscoreFile::format({{"ABC", 95, 12000}, {"JO HN", 40, 800}});
    // Only the first match is replaced; "2\n" first occurs as the count line at the start.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string check = HighscoreCheck::of({{"ABC", 95, 12000}, {"JO HN", 40, 800}});
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a score edited by hand", replaced("12000", "99000"), "integrity check failed"},
        {"a name edited", replaced("3 ABC", "3 ABD"), "integrity check failed"},
        {"a record removed", "1\n3 ABC\n95\n12000\n" + check + "\n", "integrity check failed"},
        {"the check line edited", replaced(check, "PPPPPP"), "integrity check failed"},
        {"no check line", good.substr(0, good.size() - 7), "integrity check failed"},
        {"a count that is not a number", replaced("2\n", "two\n"), "integrity check failed"},
        {"a count beyond 32 bits", replaced("2\n", "99999999999\n"), "integrity check failed"},
        {"a score that is not a number", replaced("12000", "12x00"), "integrity check failed"},
        {"a score beyond 64 bits", replaced("12000", "99999999999999999999"), "integrity check failed"},
        {"a name cut short", "1\n10 ABC\n", "integrity check failed"},
        {"a name longer than 3000 bytes", "1\n3001 " + std::string(3001, 'A') + "\n1\n1\n" + check + "\n",
         "string too long in highscore"},
        {"a negative name length", "1\n-5 ABC\n1\n1\n" + check + "\n", "negative string length in highscore"},
        {"more records than any table holds", "100001\n", "too many records in highscore"},
        {"the largest count", "2147483647\n1 A\n1\n1\n", "too many records in highscore"},
        {"a negative count with a wrong check", "-3\nPPPPPP\n", "integrity check failed"},
        {"binary junk", std::string("\x00\xff\x01\n", 4), "integrity check failed"},
        {"an empty file", "", "integrity check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so each damaged file is kept aside as .highscore.bad and
        // not as .highscore.bad.1.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        writeFile(tableFile(), c.text);
        LocalHighscore::destroy();
        LocalHighscore* table = LocalHighscore::Instance();
        // The table is saved to ".held", so the file under test is touched only by importFrom.
        table->initialize(".held", 16);
        ASSERT_TRUE(table->addHighscore({"OLD", 1, 5}));
        CapturedStdout out;
        table->importFrom(".highscore");
        // Exactly one error line with this message.
        EXPECT_EQ(out.count(std::string("Error:   ") + c.message + "\n"), 1) << out.text();
        EXPECT_EQ(table->records(), (std::vector<HighscoreRecord>{{"OLD", 1, 5}}));
        // The damaged file is out of the way, whole, before anything can replace it.
        EXPECT_FALSE(std::filesystem::exists(tableFile()));
        EXPECT_EQ(readFile(folder() / ".highscore.bad"), c.text);
        EXPECT_NE(out.text().find(".highscore.bad"), std::string::npos);
    }

    // A second damaged file does not replace the first one kept aside.
    writeFile(tableFile(), "garbage 1");
    CapturedStdout out;
    restart();
    EXPECT_EQ(readFile(folder() / ".highscore.bad.1"), "garbage 1");
    EXPECT_EQ(readFile(folder() / ".highscore.bad"), cases.back().text);

    // Every cut of a good file fails; the whole file passes.
    for (std::size_t length = 0; length + 1 < good.size(); ++length) {
        std::istringstream text(good.substr(0, length));
        EXPECT_EQ(HighscoreFile::parse(text).problem, HighscoreFile::Problem::Damaged) << length;
    }
    std::istringstream whole(good);
    EXPECT_EQ(HighscoreFile::parse(whole).records.size(), 2u);
}

TEST_F(LocalHighscoreTest, NameLengthLimitAndNulInName)
{
    // Exactly 3000 bytes is still accepted.
    const std::vector<HighscoreRecord> longest = {{std::string(3000, 'Z'), 1, 2}};
    std::istringstream atLimit(HighscoreFile::format(longest));
    EXPECT_EQ(HighscoreFile::parse(atLimit).records, longest);

    // A NUL ends the name; the check line covers the name as cut.
    const std::vector<HighscoreRecord> cut = {{"AB", 1, 2}};
    // The length 13 is given because the literal holds a NUL, where construction from a char
    // pointer would stop. The length field says 4, but the name read is "AB".
    std::istringstream withNul(std::string("1\n4 AB\0C\n1\n2\n", 13) + HighscoreCheck::of(cut) + "\n");
    EXPECT_EQ(HighscoreFile::parse(withNul).records, cut);
}

TEST_F(LocalHighscoreTest, ANameTheReaderWouldRefuseIsKeptAsTheFileGivesItBack)
{
    // Whoever passes the name (the name entry takes seven characters; a script or
    // another caller may pass anything), the table written must read back whole.
    Kit::Utils::muteChannels(false);
    const std::string longest(HighscoreFile::kMaxNameLength, 'L');
    struct Case
    {
        std::string name;
        std::string kept;
        bool warned;
    };
    // Too long a name is cut to kMaxNameLength and a NUL cuts at the NUL, with a warning that
    // names the original size. E.g. "AB\0C" gives "AB" and "a name of 4 bytes is kept".
    const std::vector<Case> cases = {
        {std::string(HighscoreFile::kMaxNameLength + 1, 'L'), longest, true},
        {std::string(100000, 'L'), longest, true},
        {std::string("AB\0C", 4), "AB", true},
        {std::string("\0ACE", 4), "", true},
        {std::string("AB\0", 3), "AB", true},
        {std::string(5000, 'L') + std::string(1, '\0'), longest, true},
        {longest, longest, false},
        {"ACE", "ACE", false},
        {"two\nlines ", "two\nlines ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        // With the file gone, restart() gives an empty table each round.
        std::filesystem::remove(tableFile());
        LocalHighscore* table = restart();
        ASSERT_TRUE(table->addHighscore({"EARLIER", 10, 500}));
        CapturedStdout out;
        ASSERT_TRUE(table->addHighscore({c.name, 20, 1000}));
        EXPECT_EQ(out.count("Warning: LocalHighscore: a name of " + std::to_string(c.name.size()) + " bytes is kept"),
                  c.warned ? 1 : 0)
            << out.text();
        // The higher score comes first.
        const std::vector<HighscoreRecord> expected = {{c.kept, 20, 1000}, {"EARLIER", 10, 500}};
        EXPECT_EQ(table->records(), expected);

        // The next start reads the whole table; nothing is moved aside.
        CapturedStdout next;
        EXPECT_EQ(restart()->records(), expected);
        EXPECT_EQ(next.count("Error:"), 0) << next.text();
        // Only the table and its lock: nothing was kept aside.
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{".highscore", ".highscore.lock"}));
    }

    // Nor can a table hold more records than the reader takes.
    LocalHighscore::destroy();
    // A limit above kMaxRecords is lowered to kMaxRecords.
    LocalHighscore::Instance()->initialize(".highscore", HighscoreFile::kMaxRecords + 1);
    EXPECT_EQ(LocalHighscore::Instance()->limit(), HighscoreFile::kMaxRecords);
}

TEST_F(LocalHighscoreTest, TableKeepsTheBestSixteenAndTakesTies)
{
    LocalHighscore* table = restart();
    std::vector<std::int64_t> scores;
    // Scores 100, 110, ..., 250.
    for (int i = 0; i < 16; ++i)
        scores.push_back(100 + 10 * i);
    for (const HighscoreRecord& record : recordsWithScores(scores))
        EXPECT_TRUE(table->addHighscore(record));
    ASSERT_EQ(table->records().size(), 16u);
    EXPECT_EQ(table->records().front().score, 250);
    EXPECT_EQ(table->records().back().score, 100);
    EXPECT_TRUE(std::is_sorted(table->records().begin(), table->records().end(), highscoreSort));

    const auto before = table->records();
    const std::string fileBefore = readFile(tableFile());
    // Below the lowest of a full table: refused, and the file is not rewritten.
    EXPECT_FALSE(table->addHighscore({"LOW", 1, 99}));
    EXPECT_EQ(table->records(), before);
    EXPECT_EQ(readFile(tableFile()), fileBefore);

    // A tie with the lowest is taken; which of the two stays is not defined.
    EXPECT_TRUE(table->addHighscore({"TIE", 1, 100}));
    ASSERT_EQ(table->records().size(), 16u);
    EXPECT_EQ(table->records().back().score, 100);
    EXPECT_TRUE(table->records().back().name == "TIE" || table->records().back().name == "P100");

    EXPECT_TRUE(table->addHighscore({"TOP", 1, 1000}));
    EXPECT_EQ(table->records().front().name, "TOP");
    EXPECT_EQ(table->records().size(), 16u);
    // TOP makes seventeen, so the remaining 100 drops out and 110 becomes the lowest.
    EXPECT_EQ(table->records().back().score, 110);
}

TEST_F(LocalHighscoreTest, ImportKeepsTheBestWithinTheLimitAndAddsToHeldRecords)
{
    std::vector<std::int64_t> scores;
    // i * 7 % 23 for i = 20..1 gives twenty distinct values from 1 to 22. E.g. i = 20 gives 2, and
    // i = 3 gives 21, which ties with the held record.
    for (int i = 20; i > 0; --i)
        scores.push_back(i * 7 % 23);
    writeFile(tableFile(), HighscoreFile::format(recordsWithScores(scores)));
    LocalHighscore::destroy();
    LocalHighscore* table = LocalHighscore::Instance();
    table->initialize(".held", 16);
    ASSERT_TRUE(table->addHighscore({"HELD", 0, 21}));
    table->importFrom(".highscore");
    ASSERT_EQ(table->records().size(), 16u);
    std::vector<std::int64_t> all = scores;
    all.push_back(21);
    // Sorted highest first through reverse iterators.
    std::sort(all.rbegin(), all.rend());
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(table->records()[i].score, all[i]) << i;
    EXPECT_NE(std::find(table->records().begin(), table->records().end(), HighscoreRecord{"HELD", 0, 21}),
              table->records().end());
}

TEST_F(LocalHighscoreTest, EveryTakenScoreIsWrittenAtOnce)
{
    // With limit 2, adding C pushes out A, the lowest.
    LocalHighscore* table = restart(2);
    table->addHighscore({"A", 1, 10});
    EXPECT_EQ(readFile(tableFile()), HighscoreFile::format(table->records()));
    table->addHighscore({"B", 2, 20});
    table->addHighscore({"C", 3, 30});
    EXPECT_EQ(readFile(tableFile()), HighscoreFile::format({{"C", 3, 30}, {"B", 2, 20}}));
    // The table and its lock are the only entries, so no temporary file is left.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{".highscore", ".highscore.lock"})); // no temporary left

    // The per-user folder is made when it is missing.
    std::filesystem::remove_all(folder());
    // exportTo recreates the removed folder.
    EXPECT_TRUE(table->exportTo(".highscore"));
    EXPECT_EQ(restart(2)->records(), (std::vector<HighscoreRecord>{{"C", 3, 30}, {"B", 2, 20}}));
}

TEST_F(LocalHighscoreTest, AFailedWriteIsReportedAndChangesNothing)
{
    // A directory where the table file should be makes both reading and writing fail.
    std::filesystem::create_directories(tableFile() / "inside");
    LocalHighscore::destroy();
    CapturedStdout out;
    LocalHighscore* table = LocalHighscore::Instance();
    table->initialize(".highscore", 16);
    // Reading reports the path as not a file.
    EXPECT_EQ(out.count("is not a file"), 1) << out.text();
    // The add still succeeds in memory though the save fails.
    EXPECT_TRUE(table->addHighscore({"A", 1, 10}));
    EXPECT_EQ(table->records().size(), 1u);
    EXPECT_EQ(out.count("Error:   LocalHighscore::save: could not write " + tableFile().string() + ": Is a directory\n"),
              1)
        << out.text();
    // The failed save left the directory and its content in place.
    EXPECT_TRUE(std::filesystem::is_directory(tableFile() / "inside"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{".highscore", ".highscore.lock"}));
}

TEST_F(LocalHighscoreTest, DisplayLinesRightAlignTheScores)
{
    LocalHighscore* table = restart();
    for (const HighscoreRecord& record : std::vector<HighscoreRecord>{
             {"A", 1, 1000}, {"B", 1, 999}, {"C", 1, 99}, {"D", 1, 9}})
        table->addHighscore(record);
    std::vector<std::string> lines = {"kept"};
    // getHighscore appends to the vector; existing lines stay.
    table->getHighscore(lines);
    // The width comes from the widest score: 1000 has four characters, so 9 is padded to "   9".
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "A 1000\n", "B  999\n", "C   99\n", "D    9\n"}));

    table->updateLocalHighscore();
    // The attributes add the rank in front of the display line.
    EXPECT_EQ(attribute("AttrLocalHighscoreText0"), " 1. A 1000\n");
    EXPECT_EQ(attribute("AttrLocalHighscoreText3"), " 4. D    9\n");
    // Ranks without a record are set empty.
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(attribute("AttrLocalHighscoreText" + std::to_string(i)), "") << i;

    // Twelve records: ten lines, and the width counts every record, shown or not.
    // (A save adds to what the file holds: the file goes too.)
    table->clear();
    std::filesystem::remove(tableFile());
    for (int i = 0; i < 11; ++i)
        table->addHighscore({"N" + std::to_string(i), 1, 50 + i});
    // -100000 has seven characters, so every score is padded to seven even though this record
    // ranks twelfth and is not shown.
    table->addHighscore({"NEG", 1, -100000});
    table->updateLocalHighscore();
    EXPECT_EQ(attribute("AttrLocalHighscoreText0"), " 1. N10      60\n");
    // The tenth line shows N1 with 51; N0 and NEG are not shown.
    EXPECT_EQ(attribute("AttrLocalHighscoreText9"), " 10. N1      51\n");

    // The screen's lines follow the attributes through their connections.
    AttributeManager::connect<std::string, std::string>("AttrLocalHighscoreText1", "LocalHighscoreText1");
    // The connection copies the current value at once.
    EXPECT_EQ(attribute("LocalHighscoreText1"), " 2. N9      59\n");
    table->clear();
    table->updateLocalHighscore();
    // Clearing and updating empties the connected line too.
    EXPECT_EQ(attribute("LocalHighscoreText1"), "");
}
