/*
 * Checks how the settings folder is chosen. UserFolder::choose takes a HOME value and an optional
 * home path from the user database and appends /.toruna, while UserFolder::path reads the real
 * environment and database. The table test drives choose directly, and the second test empties and
 * then unsets HOME around path. The death test runs in a child process as a user with no database
 * entry and checks that Settings then keeps values in memory and prints one warning.
 */
#include "Settings/Settings.h"
#include "Settings/UserFolder.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(UserFolder, HomeVariableFirstThenTheUserDatabase)
{
    struct Case {
        const char* home;
        std::optional<std::string> database;
        std::optional<std::string> folder;
    };
    // A non-empty HOME wins even when the database has a path. An empty or unset HOME falls back
    // to the database, and an empty or missing database path gives no folder.
    const Case cases[] = {
        {"/home/ann", std::string("/home/bob"), std::string("/home/ann/.toruna")},
        {"/home/ann", std::nullopt, std::string("/home/ann/.toruna")},
        {"", std::string("/home/bob"), std::string("/home/bob/.toruna")},
        {nullptr, std::string("/home/bob"), std::string("/home/bob/.toruna")},
        {nullptr, std::string(""), std::nullopt},
        {"", std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserFolder::choose(c.home, c.database), c.folder) << (c.home ? c.home : "(unset)");
}

TEST(UserFolder, WithoutHomeTheUserDatabaseAnswers)
{
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0')
        GTEST_SKIP() << "this user has no home folder in the user database";
    const std::string expected = std::string(entry->pw_dir) + "/.toruna";
    // Copied into a string because the pointer from getenv may not stay valid once setenv changes
    // HOME.
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    ::setenv("HOME", "", 1);
    EXPECT_EQ(UserFolder::path(), expected);
    ::unsetenv("HOME");
    EXPECT_EQ(UserFolder::path(), expected);
    // HOME is put back only if it was set before, so an unset HOME stays unset.
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
}

// A process without HOME whose user is not in the user database keeps its settings in
// memory, says so once, and does not fail. Changing the user id needs root, and the
// change cannot be undone, so it runs in a child process.
TEST(UserFolderDeathTest, NoHomeAndNoUserEntryKeepsSettingsInMemory)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user without an entry";
    uid_t unknown = 54321;
    // Steps upward until getpwuid finds no entry, giving an id the user database does not know.
    while (::getpwuid(unknown) != nullptr)
        ++unknown;
    // The child exits 0 only if the value reads back and the captured output is exactly the one
    // warning. Exit 3 marks a failed setuid and 4 a wrong result, and the output goes to stderr so
    // a failure shows it.
    EXPECT_EXIT(
        {
            ::unsetenv("HOME");
            if (::setuid(unknown) != 0)
                std::_Exit(3);
            Kit::Utils::muteChannels(false);
            SettingsTest::CapturedStdout out;
            auto store = Settings<int>::the();
            store->set("GAME_FPS", 60);
            Settings<bool>::the()->set("GFX_FULLSCREEN", true);
            const bool inMemory = store->get("GAME_FPS") == 60;
            Settings<int>::end();
            Settings<bool>::end();
            const std::string text = out.text();
            const std::string warning = "Warning: Settings: No home folder found; settings are kept in memory only.\n";
            std::cerr << text;
            std::_Exit(inMemory && text == warning ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
