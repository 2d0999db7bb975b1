/*
 * Checks the file stores, one per value type. Each store has a tag that starts every line and
 * names its file, settings.<tag>, under .toruna in the home folder. Settings<T>::the() makes the
 * store, reads its file, sets the named attributes and warns, with file and line number, about
 * each line it skips. Settings<T>::end() writes the keys in order as "tag key value" lines and
 * replaces the old file only after a complete write, leaving no temporary file. The tests feed
 * hand-written files through roundTrip, break the disk, folder or permissions, and compare the
 * written text and the log.
 */
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace SettingsTest;

namespace {

// Builds on FreshHome and turns log channels on, so warnings and errors reach CapturedStdout.
class SettingsFiles : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        Kit::Utils::muteChannels(false);
    }

    // Reads `input` as the store's file in a new store and answers what that store
    // writes back when it ends, with the log lines of both.
    template <typename T>
    std::string roundTrip(const std::string& tag, const std::string& input, std::string* log = nullptr)
    {
        // Drops any store left by an earlier case, so the next the() reads the file just written.
        forgetStore<T>();
        writeSettings(tag, input);
        CapturedStdout out;
        // the() loads and end() writes back while out is capturing, so messages from both stages
        // end up in log.
        Settings<T>::the();
        Settings<T>::end();
        if (log)
            *log = out.text();
        return readFile(file(tag));
    }

    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        // Temporary files are recognised by ".tmp." in their names; finding any means a write left
        // one behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            if (entry.path().filename().string().find(".tmp.") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

struct LoadCase {
    const char* what;
    std::string input;
    std::string written;
    // Null means the log must hold no Warning at all.
    const char* warning = nullptr; // a text the log must hold
};

} // namespace

TEST_F(SettingsFiles, ReadingTheIntFile)
{
    // Registers FileTest.Text as a string, so the int file's line with that key meets a key of
    // another type.
    AttributeManager::get<std::string>("FileTest.Text");
    // A line break counts as white space between words, so a lone "i" takes A and 7 from the next
    // line. Words after the value are dropped, and a first word that only begins with the tag,
    // such as "ix", still counts as the tag.
    const LoadCase cases[] = {
        {"two lines", "i GAME_FPS 60\ni PLAYER_Controller 1\n", "i GAME_FPS 60\ni PLAYER_Controller 1\n"},
        {"written in key order", "i b 2\ni a 1\n", "i a 1\ni b 2\n"},
        {"comments and lines of other tags are skipped whole", "# i X 5\nb GFX_FULLSCREEN 1\ni Y 5\n", "i Y 5\n"},
        {"words after the value are ignored", "i A 60 two more\n", "i A 60\n"},
        {"last line without a line feed", "i A 1\ni B 60", "i A 1\ni B 60\n"},
        {"blank lines and white space", "\n   \n\t \r\ni A 1\n\n  \n", "i A 1\n"},
        {"a lone tag takes key and value from the next line", "i\nA 7\n", "i A 7\n"},
        {"a tag as the very last word is ignored", "i A 1\ni", "i A 1\n"},
        {"a word that begins with the tag counts as the tag", "ix A 3\n", "i A 3\n"},
        {"the same key twice: the later value wins", "i A 1\ni A 2\n", "i A 2\n"},
        {"negative numbers", "i A -12\n", "i A -12\n"},
        {"letters", "i A abc\ni B 2\n", "i B 2\n", "\"A\"; the line is skipped."},
        {"a number out of range", "i A 99999999999\ni B 2\n", "i B 2\n", "\"A\"; the line is skipped."},
        {"no value after the key", "i A\ni B 2\n", "i B 2\n", "\"A\"; the line is skipped."},
        {"no value at the end", "i B 2\ni A", "i B 2\n", "\"A\"; the line is skipped."},
        {"a key of another type", "i FileTest.Text 5\ni B 2\n", "i B 2\n",
         "\"FileTest.Text\" holds a value of another type; the line is skipped."},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        EXPECT_EQ(roundTrip<int>("i", c.input, &log), c.written);
        if (c.warning) {
            // Every warning names the file followed by a colon, which is where the line number
            // comes next.
            EXPECT_NE(log.find("Warning: Settings: " + file("i").string() + ":"), std::string::npos) << log;
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        }
    }
}

TEST_F(SettingsFiles, TextFormOfEveryType)
{
    struct Case {
        const char* what;
        std::function<std::string()> roundTrip;
        std::string written;
    };
    // Bools accept only 0 and 1, so true, 2 and -1 are skipped. Unsigned values accept no sign,
    // not even +3, and 4294967296 is one past the largest value accepted.
    const Case cases[] = {
        {"bool as 0 and 1",
         [&] { return roundTrip<bool>("b", "b BoolA 1\nb BoolB 0\nb BoolC true\nb BoolD 2\nb BoolE -1\n"); },
         "b BoolA 1\nb BoolB 0\n"},
        {"unsigned without sign and in range",
         [&] {
             return roundTrip<unsigned int>(
                 "j", "j UnsignedA 4294967295\nj UnsignedB -1\nj UnsignedC 4294967296\nj UnsignedD +3\nj UnsignedE 0\n");
         },
         "j UnsignedA 4294967295\nj UnsignedE 0\n"},
        {"floats in general notation",
         [&] {
             // Floats are written with six significant digits in general notation: 3.0 becomes 3,
             // 1000000 becomes 1e+06 and -2.5e-3 becomes -0.0025.
             return roundTrip<float>("f", "f FloatA 0.5\nf FloatB 3.0\nf FloatC 10000\nf FloatD 0.015\n"
                                          "f FloatE 1000000\nf FloatF 0.00001\nf FloatG 0.333333\nf FloatH -2.5e-3\n");
         },
         "f FloatA 0.5\nf FloatB 3\nf FloatC 10000\nf FloatD 0.015\nf FloatE 1e+06\nf FloatF 1e-05\n"
         "f FloatG 0.333333\nf FloatH -0.0025\n"},
        {"floats that are not finite numbers",
         [&] {
             // 1e99 is beyond float range, nan and inf are not finite, and ",5" is not a number,
             // so only OddE survives.
             return roundTrip<float>("f", "f OddA 1e99\nf OddB nan\nf OddC inf\nf OddD ,5\nf OddE 1.5\n");
         },
         "f OddE 1.5\n"},
        {"resolutions as five numbers",
         [&] {
             // A resolution line needs five unsigned numbers separated by any white space. Extra
             // words are ignored, while only three numbers or a negative one skip the line.
             return roundTrip<Resolution>("10Resolution",
                                          "10Resolution Resolution 1024   768\t8 8 8 extra\n"
                                          "10Resolution Short 1024 768 8\n10Resolution Signed 1 2 3 4 -5\n");
         },
         "10Resolution Resolution 1024 768 8 8 8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.roundTrip(), c.written);
    }
}

TEST_F(SettingsFiles, ValuesComeBackAsTheyWereWritten)
{
    auto floats = Settings<float>::the();
    floats->set("SOUND_MaxMusicVolume", 0.5f);
    floats->set("PLAYER_Acceleration", 3.0f);
    floats->set("FileTest.Third", 1.0f / 3.0f);
    Settings<Resolution>::the()->set("Resolution", Resolution{1024, 768, 8, 8, 8});
    Settings<bool>::the()->set("FileTest.Flag", true);
    // Forgetting the stores writes their files, as the reads below show.
    forgetAllStores();
    EXPECT_EQ(readFile(file("f")),
              "f FileTest.Third 0.333333\nf PLAYER_Acceleration 3\nf SOUND_MaxMusicVolume 0.5\n");
    EXPECT_EQ(readFile(file("10Resolution")), "10Resolution Resolution 1024 768 8 8 8\n");
    EXPECT_EQ(readFile(file("b")), "b FileTest.Flag 1\n");

    // A new run reads them; keys nobody registers stay and are written back.
    AttributeManager::get<float>("FileTest.Third")->set(0.0f);
    AttributeManager::get<Resolution>("Resolution")->set(Resolution{});
    // The new store sets the attribute from the file's 0.333333, which is six digits of 1/3 and is
    // compared with float tolerance.
    EXPECT_FLOAT_EQ(Settings<float>::the()->get("FileTest.Third"), 0.333333f);
    EXPECT_EQ(Settings<Resolution>::the()->get("Resolution"), (Resolution{1024, 768, 8, 8, 8}));
    forgetAllStores();
    // The second write matches the first exactly, so loading and saving changes nothing.
    EXPECT_EQ(readFile(file("f")),
              "f FileTest.Third 0.333333\nf PLAYER_Acceleration 3\nf SOUND_MaxMusicVolume 0.5\n");
}

TEST_F(SettingsFiles, EveryLoadedLineNotifies)
{
    std::vector<int> seen;
    struct Watcher
    {
        std::vector<int>* seen;
        void onValue(const int& v) { seen->push_back(v); }
    } watcher{&seen};
    auto attribute = AttributeManager::get<int>("FileTest.Twice");
    attribute->changed.connect(Signals::bind(&watcher, &Watcher::onValue));
    writeSettings("i", "i FileTest.Twice 1\ni FileTest.Twice 2\n");
    Settings<int>::the();
    // Each line of the file sets the attribute in turn and notifies, so the listener hears 1 and
    // then 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    attribute->changed.disconnect(Signals::bind(&watcher, &Watcher::onValue));
}

TEST_F(SettingsFiles, AMissingFolderIsMadeAndTheMissingFileReported)
{
    // With umask 002 the new folder must come out as 0775; the previous mask is restored right
    // after the set.
    const mode_t previous = ::umask(002);
    CapturedStdout out;
    Settings<int>::the()->set("GAME_FPS", 60);
    ::umask(previous);
    // A missing file is only a warning, and the folder is still made so end() can write into it.
    EXPECT_EQ(out.text(), "Warning: Settings: Cannot open settings file!\n");
    struct stat info{};
    ASSERT_EQ(::stat(folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0775u);
    Settings<int>::end();
    EXPECT_EQ(readFile(file("i")), "i GAME_FPS 60\n");
}

TEST_F(SettingsFiles, AFailedWriteKeepsTheOldFile)
{
    const std::string old = "i GAME_FPS 30\ni Kept 1\n";
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* reason;
    };
    // The file size limit is saved so the case that lowers it can put it back.
    rlimit previousLimit{};
    ::getrlimit(RLIMIT_FSIZE, &previousLimit);
    const Case cases[] = {
        {"the disk fills up in the middle of the write (a kill at that moment has the same effect)",
         [&] {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, going past the 10-byte limit makes the write fail with "File
             // too large" instead of killing the test.
             rlimit small = previousLimit;
             small.rlim_cur = 10;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &previousLimit);
             ::signal(SIGXFSZ, SIG_DFL);
         },
         "File too large"},
        {"the new file cannot take the old one's place",
         [&] {
             // A folder in the file's place cannot be replaced by a file, even by root.
             std::filesystem::rename(file("i"), mHome / "old.i");
             // A directory now stands at the file's path, and the original content waits in old.i.
             std::filesystem::create_directories(file("i") / "keep");
         },
         [&] {
             // mendIt removes the directory and moves the original back, so the next case starts
             // from the same file.
             std::filesystem::remove_all(file("i"));
             std::filesystem::rename(mHome / "old.i", file("i"));
         },
         "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetStore<int>();
        writeSettings("i", old);
        auto store = Settings<int>::the();
        // Fifty extra keys make the text far longer than 10 bytes, so the limit stops the write
        // partway through.
        for (int i = 0; i < 50; ++i)
            store->set("FileTest.Many" + std::to_string(i), i);
        c.breakIt();
        CapturedStdout out;
        Settings<int>::end();
        // The system is mended before the checks, so later cases and tests run on a normal system.
        c.mendIt();
        // The line names the file and the system's reason.
        EXPECT_EQ(out.text(), "Error:   Settings: Cannot write to settings file " + file("i").string() + " (" +
                                  c.reason + ")!\n");
        // Whichever step failed, the old content is intact and no temporary file remains.
        EXPECT_EQ(readFile(file("i")), old);
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(SettingsFiles, AnUnwritableFolderIsReportedAndPlayGoesOn)
{
    // HOME names a file, so no folder can be made below it.
    writeFile(mHome / "plainfile", "x");
    ::setenv("HOME", (mHome / "plainfile").c_str(), 1);
    // With HOME naming a file, loading only warns and the store keeps working in memory; only the
    // write at the end fails, with "Not a directory".
    CapturedStdout out;
    auto store = Settings<bool>::the();
    store->set("GFX_FULLSCREEN", true);
    EXPECT_TRUE(store->get("GFX_FULLSCREEN"));
    Settings<bool>::end();
    EXPECT_EQ(out.text(), "Warning: Settings: Cannot open settings file!\n"
                          "Error:   Settings: Cannot write to settings file " +
                              (mHome / "plainfile" / ".toruna" / "settings.b").string() + " (Not a directory)!\n");
}

TEST_F(SettingsFiles, DeserializeTakesTheRestOfOneLine)
{
    // Each call reads one value and discards the rest of its line, so "tail" never reaches the
    // next call.
    std::istringstream stream(" 42 tail\n7\n\nx\n");
    EXPECT_EQ(Settings<int>::deserializeData(stream), 42);
    EXPECT_EQ(Settings<int>::deserializeData(stream), 7);
    EXPECT_EQ(Settings<int>::deserializeData(stream), std::nullopt); // blank line
    EXPECT_EQ(Settings<int>::deserializeData(stream), std::nullopt); // letters
    EXPECT_EQ(Settings<int>::deserializeData(stream), std::nullopt); // end of the text
    EXPECT_TRUE(stream.eof());
}

namespace {

// A comma decimal point with dots grouping digits by threes, so any stream using the global locale
// would write 1234.5 as 1.234,5 and 1234567 as 1.234.567.
class DecimalCommaPunct : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST_F(SettingsFiles, TheUsersLocaleDoesNotChangeTheFiles)
{
    // locale::global answers the locale it replaces, and that locale is restored before the checks
    // so it cannot reach later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalCommaPunct));
    const std::string written = roundTrip<float>("f", "f LocaleA 1234.5\nf LocaleB 0.25\n");
    const std::string ints = roundTrip<int>("i", "i LocaleC 1234567\n");
    std::locale::global(previous);
    EXPECT_EQ(written, "f LocaleA 1234.5\nf LocaleB 0.25\n");
    EXPECT_EQ(ints, "i LocaleC 1234567\n");
}

TEST_F(SettingsFiles, WarningsNameTheLineAndKeysStayWithTheirOwnStore)
{
    struct Case {
        const char* what;
        std::string input;
        std::string written;
        std::string warning; // after "Warning: Settings: <file>:"
    };
    const Case cases[] = {
        {"a damaged value on line 3", "i A 1\n\ni B x\ni C 3\n", "i A 1\ni C 3\n",
         "3: no readable value for \"B\"; the line is skipped."},
        {"a lone tag takes the next line's tag as its key", "# note\ni\ni A 7\ni B 2\n", "i B 2\n",
         "3: no readable value for \"i\" (the key of the lone tag on line 2); the line is skipped."},
        {"a key of the unsigned store in the int file", "i GFX_ScreenWidth 1\ni B 2\n", "i B 2\n",
         "1: \"GFX_ScreenWidth\" belongs to the settings of tag \"j\"; the line is skipped."},
        {"lines after a skipped line keep their numbers", "b X 1\ni A\n\n\ni C z\n", "",
         "5: no readable value for \"C\"; the line is skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        EXPECT_EQ(roundTrip<int>("i", c.input, &log), c.written);
        EXPECT_NE(log.find("Warning: Settings: " + file("i").string() + ":" + c.warning), std::string::npos)
            << log;
    }

    // A hand-edited bool line must not take the screen width from its own store,
    // whichever store reads its file first.
    forgetAllStores();
    writeSettings("b", "b GFX_ScreenWidth 1\nb GFX_FULLSCREEN 1\n");
    writeSettings("j", "j GFX_ScreenWidth 1280\n");
    CapturedStdout out;
    EXPECT_TRUE(Settings<bool>::the()->get("GFX_FULLSCREEN"));
    EXPECT_EQ(Settings<unsigned int>::the()->get("GFX_ScreenWidth"), 1280u);
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", 1024u);
    forgetAllStores();
    EXPECT_EQ(readFile(file("b")), "b GFX_FULLSCREEN 1\n");
    EXPECT_EQ(readFile(file("j")), "j GFX_ScreenWidth 1024\n");
    // Exactly one warning across both loads, from the bool file's line.
    EXPECT_EQ(out.count("\"GFX_ScreenWidth\" belongs to the settings of tag \"j\""), 1) << out.text();
}

TEST_F(SettingsFiles, ALinkedFileIsWrittenThroughTheLinkWithItsMode)
{
    // The settings file is a relative link to a 0600 file in another folder.
    std::filesystem::create_directories(folder());
    const auto target = mHome / "kept" / "my-settings.i";
    std::filesystem::create_directories(target.parent_path());
    writeFile(target, "i GAME_FPS 30\n");
    ::chmod(target.c_str(), 0600);
    std::filesystem::create_symlink("../kept/my-settings.i", file("i"));

    EXPECT_EQ(Settings<int>::the()->get("GAME_FPS"), 30);
    Settings<int>::the()->set("GAME_FPS", 60);
    Settings<int>::end();
    // After the write the link is still a link and the target holds the new text with its mode
    // kept. Neither folder holds a temporary file.
    EXPECT_TRUE(std::filesystem::is_symlink(file("i")));
    EXPECT_EQ(readFile(target), "i GAME_FPS 60\n");
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(leftovers().empty());
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path(), target) << "a temporary file left beside the target";
}

TEST_F(SettingsFiles, AFileThePlayerProtectedIsNeverReplaced)
{
    NobodyHome home;
    // When home is not usable the test is skipped with the reason it gives.
    if (!home.usable())
        GTEST_SKIP() << home.whyNot();
    const std::string old = "i GAME_FPS 30\ni Kept 1\n";
    struct Case {
        const char* what;
        mode_t mode;
        const char* error;
    };
    const Case cases[] = {
        {"read-only for everyone", 0444, "/settings.i (Permission denied)!"},
        {"read-only for its owner", 0400, "/settings.i (Permission denied)!"},
        {"neither readable nor writable", 0000, "could not be read, so it is left as it is"},
        {"writable but not readable", 0200, "could not be read, so it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = home.prepare("settings.i", old, c.mode);
        // The store runs inside home.run, which answers the captured log; an empty answer fails
        // with whyNot.
        const std::optional<std::string> log = home.run([] {
            CapturedStdout out;
            Settings<int>::the()->set("GAME_FPS", 99);
            Settings<int>::end();
            return out.text();
        });
        ASSERT_TRUE(log.has_value()) << home.whyNot();
        EXPECT_NE(log->find(c.error), std::string::npos) << *log;
        // The content, the mode and the single entry in the folder must all be as before.
        EXPECT_EQ(readFile(path), old);
        struct stat info{};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_EQ(home.entries(), 1u) << "a temporary file was left behind";
    }
}
