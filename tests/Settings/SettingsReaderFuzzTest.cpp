/*
 * Feeds the settings readers random text and every cut-short prefix of a good file, and checks
 * that each reader stops instead of looping. randomText builds each text from kWords and raw
 * bytes, and readAll runs every text through one store per value type, both through readSettings
 * and through deserializeData. Some texts are also written to real files and read back by a newly
 * made int store. At the end, the Resolution file written after the reads must come back unchanged
 * through another store.
 */
#include "Settings/Settings.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace SettingsTest;

namespace {

// Type tags, keys, numbers at and beyond their limits, several kinds of whitespace and stray
// signs, so the generated lines are often nearly valid.
const char* const kWords[] = {"i",   "j",   "b",    "f",      "10Resolution", "KEY_A", "KEY_B", "0",
                              "1",   "-1",  "60",   "0.5",    "1e+06",        "true",  "nan",   "99999999999999",
                              "#",   " ",   "\t",   "\n",     "\r\n",         "\n\n",  "1024", "768 8 8 8",
                              "ix",  "+",   "-",    "1e400",  ".",            "e",     "\v",   "\f"};

std::string randomText(std::mt19937& random)
{
    std::string text;
    // Zero parts is possible, which gives an empty text.
    const int parts = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < parts; ++i) {
        // One draw in five, when the draw is 0 out of 0..4, adds raw bytes instead of a word.
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
            // Raw bytes, NUL and high bytes included.
            const int length = std::uniform_int_distribution<int>(1, 8)(random);
            for (int k = 0; k < length; ++k)
                text += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        } else {
            text += kWords[std::uniform_int_distribution<std::size_t>(0, std::size(kWords) - 1)(random)];
            // Two draws in three add a space, so the other words run together, as "i" and "60"
            // become "i60".
            if (std::uniform_int_distribution<int>(0, 2)(random) != 0)
                text += ' ';
        }
    }
    return text;
}

class SettingsReaderFuzz : public FreshHome
{
protected:
    template <typename T>
    void readAll(const std::vector<std::string>& texts)
    {
        // One store is used for all texts, so values read from earlier texts stay in it.
        auto store = Settings<T>::the();
        for (const std::string& text : texts) {
            std::istringstream input(text);
            store->readSettings(input, "fuzz");
            // Reaching eof or fail is how the test shows that readSettings stopped reading.
            EXPECT_TRUE(input.eof() || input.fail());
            std::istringstream stream(text);
            // Each text must reach eof within 64 calls.
            for (int i = 0; i < 64 && !stream.eof(); ++i)
                Settings<T>::deserializeData(stream);
            EXPECT_TRUE(stream.eof());
        }
    }
};

} // namespace

TEST_F(SettingsReaderFuzz, RandomAndTruncatedFilesAlwaysEnd)
{
    // A fixed seed makes the texts the same on every run.
    std::mt19937 random(20261212);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back(randomText(random));
    const std::string good = "i GAME_FPS 60\nj GFX_ScreenWidth 1280\nb GFX_FULLSCREEN 1\nf SOUND_MaxMusicVolume 0.5\n"
                             "10Resolution Resolution 1024 768 8 8 8\n";
    // Lengths 0 through the full size cut the good file at every character.
    for (std::size_t length = 0; length <= good.size(); ++length)
        texts.push_back(good.substr(0, length));

    // A few go through real files as well.
    for (std::size_t i = 0; i < texts.size(); i += 37) {
        CapturedStdout out;
        // Ends and drops the int store, so the() below makes a new one that reads the file just
        // written.
        forgetStore<int>();
        writeSettings("i", texts[i]);
        Settings<int>::the();
    }

    // A reader that does not end shows as the test's time-out.
    {
        CapturedStdout out; // the warnings of damaged lines are expected here
        readAll<int>(texts);
        readAll<unsigned int>(texts);
        readAll<bool>(texts);
        readAll<float>(texts);
        readAll<Resolution>(texts);
    }

    // What was read is written as well-formed lines and reads back the same.
    Settings<Resolution>::end();
    // The Resolution store is ended here, which writes its file.
    const std::string written = readFile(file("10Resolution"));
    forgetStore<Resolution>();
    Settings<Resolution>::end();
    EXPECT_EQ(readFile(file("10Resolution")), written);
}
