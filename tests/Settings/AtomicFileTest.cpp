/*
 * Tests whole-file replacement by AtomicFile::write and the clean-up of temporary files left by
 * writers whose process has ended. Each test runs in a fresh home folder. deadProcess supplies the
 * id of a process that has already exited, so leftover names can point at a writer that is gone,
 * while getppid names one that is still running.
 */
#include "Settings/AtomicFile.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace SettingsTest;

namespace {

class AtomicFileTest : public FreshHome
{
};

// Forks a child that exits at once and reaps it with waitpid, so the returned pid names a process
// that has already finished.
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNothingElse)
{
    const auto path = mHome / "data";
    // The contents include an embedded NUL and a 0xff byte (length 7) and an empty string, so
    // lengths and raw bytes must survive unchanged.
    for (const std::string& content : {std::string("first\nsecond\n"), std::string("\0bytes\xff", 7), std::string(), std::string("x")}) {
        ASSERT_TRUE(AtomicFile::write(path.string(), content));
        EXPECT_EQ(readFile(path), content);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mHome))
        ++entries;
    // A single directory entry means that no temporary file is left after the writes.
    EXPECT_EQ(entries, 1u);
    // Writing into a folder that does not exist reports failure instead of creating the folder.
    EXPECT_FALSE(AtomicFile::write((mHome / "missing" / "data").string(), "x"));
}

TEST_F(AtomicFileTest, RemovesOnlyTheLeftoversOfWritersThatAreGone)
{
    const auto path = mHome / "settings.i";
    const std::string dead = std::to_string(deadProcess());
    const std::string alive = std::to_string(::getppid());
    // Leftover names follow the file name, then ".tmp.", a pid and a counter; only a matching
    // prefix with a finished pid is removed.
    const std::string names[] = {
        "settings.i.tmp." + dead + ".0",   // gone: removed
        "settings.i.tmp." + alive + ".3",  // still writing: kept
        "settings.i.tmp.x.0",              // not a writer's name: kept
        "settings.ix.tmp." + dead + ".0",  // another file's: kept
        "settings.i",                      // the file itself: kept
    };
    for (const std::string& name : names)
        writeFile(mHome / name, "partial");
    AtomicFile::removeLeftovers(path.string());
    EXPECT_FALSE(std::filesystem::exists(mHome / names[0]));
    for (std::size_t i = 1; i < std::size(names); ++i)
        EXPECT_TRUE(std::filesystem::exists(mHome / names[i])) << names[i];
}

TEST_F(AtomicFileTest, ANewStoreClearsALeftoverOfAKilledRun)
{
    const std::string leftover = "settings.f.tmp." + std::to_string(deadProcess()) + ".0";
    writeSettings("f", "f SOUND_MaxMusicVolume 0.3\n");
    writeFile(folder() / leftover, "f SOUND_MaxMus");
    // Reading the float settings cleans up the leftover next to them and still reads 0.3 from the
    // complete file.
    EXPECT_EQ(Settings<float>::the()->get("SOUND_MaxMusicVolume"), 0.3f);
    EXPECT_FALSE(std::filesystem::exists(folder() / leftover));
}
