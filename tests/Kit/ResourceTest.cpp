#include "Kit/Base/FileHelpers.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Resource/ReleaseRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A resource read from a text file: its content.
struct Note {
    std::string text;
};

bool readNote(const std::string& path, Note& note)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    note.text = s.str();
    return true;
}

class NoteControlFile : public Kit::Resource::FileController<Note>
{
public:
    NoteControlFile(const std::string& name, const std::string& folder) : FileController(name, folder) {}

    std::shared_ptr<Note> create() override
    {
        auto note = std::make_shared<Note>();
        mModificationTime = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
        ++creates;
        // A note that says it is damaged stands for a file that does not decode.
        return readNote(mFullFilePath, *note) && note->text != "damaged" ? note : nullptr;
    }

    static inline int creates = 0;

    bool update(std::shared_ptr<Note>& note) override
    {
        const auto now = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
        if (now == mModificationTime)
            return false;
        mModificationTime = now;
        return readNote(mFullFilePath, *note);
    }
};

std::string folder()
{
    return std::string(std::getenv("HOME")) + "/";
}

void write(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

} // namespace

TEST(FileManager, CachesByNameReloadsInPlaceAndRetriesFailures)
{
    auto& notes = *Kit::Resource::FileManager<Note>::the();
    const std::string dir = folder();

    // A missing file, asked for by many users: one line, one attempt, until
    // the file is there.
    NoteControlFile::creates = 0;
    std::ostringstream log;
    std::streambuf* old = std::cout.rdbuf(log.rdbuf());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(notes.get(NoteControlFile("a.txt", dir)), nullptr);
    std::cout.rdbuf(old);
    EXPECT_EQ(log.str(), "Error:   FileManager::getResource: Resource could not be loaded: a.txt\n");
    EXPECT_EQ(NoteControlFile::creates, 1);
    EXPECT_FALSE(notes.exists("a.txt"));

    write(dir + "a.txt", "one");
    auto first = notes.get(NoteControlFile("a.txt", dir));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "one");
    // Same name, other folder: the cached object, the file is not looked at.
    EXPECT_EQ(notes.get(NoteControlFile("a.txt", "/nonexistent/")), first);

    // A changed file is reloaded into the same object.
    write(dir + "a.txt", "two");
    struct timespec later[2] = {{0, UTIME_NOW}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "a.txt").c_str(), later, 0), 0);
    notes.updateAll();
    EXPECT_EQ(first->text, "two");
}

// A file that is there but does not load is reported once while it stays as
// it is; mended (its time changes) it loads at the next request.
TEST(FileManager, ADamagedFileIsReportedOnceAndLoadsOnceMended)
{
    auto& notes = *Kit::Resource::FileManager<Note>::the();
    const std::string dir = folder();
    write(dir + "b.txt", "damaged");
    NoteControlFile::creates = 0;

    std::ostringstream log;
    std::streambuf* old = std::cout.rdbuf(log.rdbuf());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(notes.get(NoteControlFile("b.txt", dir)), nullptr);
    write(dir + "b.txt", "mended");
    struct timespec later[2] = {{0, UTIME_NOW}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "b.txt").c_str(), later, 0), 0);
    auto mended = notes.get(NoteControlFile("b.txt", dir));
    std::cout.rdbuf(old);
    EXPECT_EQ(log.str(), "Error:   FileManager::getResource: Resource could not be loaded: b.txt\n");
    EXPECT_EQ(NoteControlFile::creates, 2);
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->text, "mended");

    // clear() forgets failures too: the next request tries the file again.
    write(dir + "c.txt", "damaged");
    old = std::cout.rdbuf(log.rdbuf());
    notes.get(NoteControlFile("c.txt", dir));
    notes.clear();
    notes.get(NoteControlFile("c.txt", dir));
    std::cout.rdbuf(old);
    EXPECT_EQ(NoteControlFile::creates, 4);
}

TEST(NameManager, AddReplacesQueryMissesGetCreatesOnce)
{
    struct Thing {
        int id;
    };
    struct Maker {
        int calls = 0;
        std::shared_ptr<Thing> create() { return std::make_shared<Thing>(Thing{++calls}); }
    };
    auto& names = *Kit::Resource::NameManager<Thing>::the();
    EXPECT_EQ(names.query("missing"), nullptr);

    names.add("b", std::make_shared<Thing>(Thing{1}));
    names.add("b", std::make_shared<Thing>(Thing{2}));
    EXPECT_EQ(names.query("b")->id, 2);

    Maker maker;
    auto made = names.get("a", maker);
    EXPECT_EQ(names.get("a", maker), made);
    EXPECT_EQ(maker.calls, 1);

    // Byte-wise order, and a cursor survives later additions.
    auto cursor = names.begin();
    EXPECT_EQ(cursor->first, "a");
    names.add("B", std::make_shared<Thing>(Thing{3}));
    EXPECT_EQ(cursor->first, "a");
    std::string order;
    for (auto& [name, thing] : names)
        order += name;
    EXPECT_EQ(order, "Bab");
}

TEST(ReleaseRegistry, ReleasesLatestFirstReplacesByNameAndCachesLoadAnew)
{
    using Kit::Resource::ReleaseRegistry;
    std::vector<std::string> calls;
    ReleaseRegistry::add("test lower", [&calls] { calls.push_back("lower"); });
    ReleaseRegistry::add("test upper", [&calls] { calls.push_back("wrong"); });
    ReleaseRegistry::add("test upper", [&calls] { calls.push_back("upper"); });
    ReleaseRegistry::add("test empty", nullptr);
    EXPECT_FALSE(ReleaseRegistry::contains("test empty"));

    // A file manager registers itself when it is made, and comes back empty.
    auto& notes = *Kit::Resource::FileManager<Note>::the();
    write(folder() + "r.txt", "kept");
    auto held = notes.get(NoteControlFile("r.txt", folder()));
    ASSERT_NE(held, nullptr);
    std::weak_ptr<Note> cached = held;
    held.reset();

    const std::size_t before = ReleaseRegistry::releaseAll();
    EXPECT_GE(before, 3u);
    EXPECT_EQ(calls, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_TRUE(cached.expired());
    EXPECT_FALSE(notes.exists("r.txt"));
    EXPECT_EQ(notes.get(NoteControlFile("r.txt", folder()))->text, "kept");

    // Functions stay registered until removed.
    ReleaseRegistry::remove("test upper");
    calls.clear();
    EXPECT_EQ(ReleaseRegistry::releaseAll(), before - 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"lower"}));
    ReleaseRegistry::remove("test lower");
}
