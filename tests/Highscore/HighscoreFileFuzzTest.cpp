#include "Highscore/HighscoreFile.h"
#include "Highscore/LocalHighscore.h"

#include "AllocationWatch.h"
#include "HighscoreTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace HighscoreTest;

namespace {

const char* const kTokens[] = {"0",  "1",    "-1",         "3000",       "3001", "2147483647", "-2147483648",
                               "100000", "100001", "99999999999", "99999999999999999999", "\n", " ", "\t", "+",
                               "-",  "PPPPPP", "9223372036854775807", "-9223372036854775808", "1e9", "0x10"};

// A mutation of a good file: bytes changed, tokens put in, pieces cut or repeated.
std::string mutate(const std::string& good, std::mt19937& random)
{
    std::string text = good;
    const int steps = std::uniform_int_distribution<int>(1, 4)(random);
    for (int step = 0; step < steps; ++step) {
        const std::size_t at = text.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            if (!text.empty())
                text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        case 1:
            text.insert(at, kTokens[std::uniform_int_distribution<std::size_t>(0, std::size(kTokens) - 1)(random)]);
            break;
        case 2:
            text.erase(at, std::uniform_int_distribution<std::size_t>(1, 12)(random));
            break;
        case 3:
            text.resize(at);
            break;
        case 4:
            text.insert(at, text.substr(at, std::uniform_int_distribution<std::size_t>(1, 40)(random)));
            break;
        default: {
            // Replace a number at the start of a line by a token.
            const std::size_t line = text.rfind('\n', at);
            const std::size_t start = line == std::string::npos ? 0 : line + 1;
            const std::size_t end = text.find_first_of(" \n", start);
            text.replace(start, (end == std::string::npos ? text.size() : end) - start,
                         kTokens[std::uniform_int_distribution<std::size_t>(0, std::size(kTokens) - 1)(random)]);
        }
        }
    }
    return text;
}

class HighscoreFileFuzz : public FreshHome
{
};

} // namespace

TEST_F(HighscoreFileFuzz, DamagedFilesNeverCrashHangOrAllocateMuch)
{
    const std::vector<HighscoreRecord> records = {
        {"ABC", 95, 12000}, {"JO HN", 40, 800}, {"two\nlines", 7, 799}, {"Z", -1, -5}};
    const std::string good = HighscoreFile::format(records);
    std::mt19937 random(2026);

    // The same cases every run, whatever the machine's speed: a hang shows as
    // the test's time-out.
    constexpr int cases = 20000;
    int passed = 0;
    std::size_t largest = 0;
    for (int i = 0; i < cases; ++i) {
        const std::string text = mutate(good, random);
        std::istringstream stream(text);
        HighscoreFile::Content content;
        {
            AllocationWatch watch;
            content = HighscoreFile::parse(stream);
            largest = std::max(largest, watch.largest());
        }
        if (content.problem == HighscoreFile::Problem::None) {
            ++passed;
            // Only a file whose check line matches its records passes: changes of
            // white space, signs or leading zeros that leave the records as they were.
            EXPECT_EQ(content.records, records) << text;
        } else {
            EXPECT_TRUE(content.records.empty());
        }
    }
    RecordProperty("cases", cases);
    RecordProperty("passed", passed);
    // A name buffer of 3000 bytes, the records read and stream buffers: nothing near
    // what a count or a length in a damaged file could ask for.
    EXPECT_LT(largest, 64u * 1024u) << "largest single allocation";

    // Counts and lengths that promise far more than the file holds.
    for (const std::string& text : {std::string("100000\n3000 "), std::string("100000\n") + std::string(200000, '\n'),
                                    std::string("99999\n1 A\n1\n1\n1 A\n1\n1\n")}) {
        std::istringstream stream(text);
        AllocationWatch watch;
        EXPECT_NE(HighscoreFile::parse(stream).problem, HighscoreFile::Problem::None);
        EXPECT_LT(watch.largest(), 64u * 1024u);
    }

    // A few through the real file: logged, kept aside, nothing imported.
    std::mt19937 fileRandom(7);
    for (int i = 0; i < 20; ++i) {
        const std::string text = mutate(good, fileRandom);
        writeFile(tableFile(), text);
        CapturedStdout out;
        LocalHighscore::destroy();
        LocalHighscore* table = LocalHighscore::Instance();
        table->initialize(".highscore", 16);
        if (out.count("Error:") == 0) {
            EXPECT_EQ(table->records().size(), records.size());
        } else {
            EXPECT_TRUE(table->records().empty());
            EXPECT_EQ(readFile(folder() / ".highscore.bad"), text);
            std::filesystem::remove(folder() / ".highscore.bad");
        }
    }
}
