// Two copies of the game on one HOME share the table file. The table is a single
// instance per process, so the other copy is a child process with a table of its own,
// driven over pipes step by step.
#include "Highscore/FileLock.h"
#include "Highscore/HighscoreFile.h"
#include "Highscore/LocalHighscore.h"

#include "HighscoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace HighscoreTest;

// Failures show a lock state by its name.
static void PrintTo(FileLock::State state, std::ostream* out)
{
    constexpr const char* kNames[] = {"Held", "Unavailable", "Busy"};
    const auto at = static_cast<std::size_t>(state);
    *out << (at < std::size(kNames) ? kNames[at] : "?");
}

namespace {

constexpr auto kPatience = std::chrono::seconds(120);
const std::chrono::milliseconds kDefaultLockPatience = LocalHighscore::lockPatience();

// Reads one byte from the descriptor within the patience; '\0' when none came.
char replyFrom(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    const int waited = ::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count()));
    char reply = '\0';
    if (waited <= 0 || ::read(fd, &reply, 1) != 1)
        return '\0';
    return reply;
}

// Another copy of the game: a child process whose table is initialised from the
// file when it starts and that adds and saves on command, as the game does.
class OtherCopy
{
public:
    explicit OtherCopy(int limit = 16)
    {
        int commands[2];
        int replies[2];
        if (::pipe(commands) != 0 || ::pipe(replies) != 0)
            return;
        std::cout.flush();
        mPid = ::fork();
        if (mPid == 0) {
            ::close(commands[1]);
            ::close(replies[0]);
            serve(commands[0], replies[1], limit);
        }
        ::close(commands[0]);
        ::close(replies[1]);
        mCommands = commands[1];
        mReplies = replies[0];
        mStarted = replyFrom(mReplies) == 'r';
    }

    ~OtherCopy()
    {
        if (mCommands >= 0)
            ::close(mCommands);
        if (mReplies >= 0)
            ::close(mReplies);
        if (mPid > 0)
            ::waitpid(mPid, nullptr, 0); // the child ends when its command pipe closes
    }

    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool started() const { return mStarted; }

    // The child takes the score as a finished run (and saves at once); true when taken.
    bool add(const HighscoreRecord& record) { return ask("add " + line(record)) == '1'; }

    // The child adds these runs one after the other without waiting for an answer
    // in between; finished() waits for the answer.
    void addAll(const std::vector<HighscoreRecord>& records)
    {
        std::string text = "all " + std::to_string(records.size()) + "\n";
        for (const HighscoreRecord& record : records)
            text += line(record) + "\n";
        send(text);
    }
    bool finished() { return replyFrom(mReplies) == '1'; }

    // The child quits: the save at exit; true when it succeeded.
    bool quit() { return ask("quit") == '1'; }

private:
    static std::string line(const HighscoreRecord& record)
    {
        return record.name + " " + std::to_string(record.seconds) + " " + std::to_string(record.score);
    }

    void send(const std::string& text)
    {
        if (::write(mCommands, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "the other copy does not listen";
    }

    char ask(const std::string& command)
    {
        send(command + "\n");
        return replyFrom(mReplies);
    }

    [[noreturn]] static void serve(int commands, int replies, int limit)
    {
        auto answer = [replies](bool ok) {
            const char reply = ok ? '1' : '0';
            if (::write(replies, &reply, 1) != 1)
                ::_exit(2);
        };
        LocalHighscore::destroy();
        LocalHighscore* table = LocalHighscore::Instance();
        table->initialize(".highscore", limit);
        const char ready = 'r';
        if (::write(replies, &ready, 1) != 1)
            ::_exit(2);
        FILE* in = ::fdopen(commands, "r");
        char buffer[256];
        auto readRecord = [&](HighscoreRecord& record) {
            if (!std::fgets(buffer, sizeof buffer, in))
                return false;
            std::istringstream text(buffer);
            return static_cast<bool>(text >> record.name >> record.seconds >> record.score);
        };
        while (std::fgets(buffer, 5, in)) {
            const std::string command(buffer);
            HighscoreRecord record;
            if (command == "add ") {
                answer(readRecord(record) && table->addHighscore(record));
            } else if (command == "all ") {
                int count = 0;
                bool ok = std::fgets(buffer, sizeof buffer, in) && std::sscanf(buffer, "%d", &count) == 1;
                for (int i = 0; ok && i < count; ++i)
                    ok = readRecord(record) && table->addHighscore(record);
                answer(ok);
            } else if (command == "quit") {
                answer(table->save());
                std::cout.flush();
                ::_exit(0);
            } else {
                break;
            }
        }
        std::cout.flush();
        ::_exit(0);
    }

    pid_t mPid = -1;
    int mCommands = -1;
    int mReplies = -1;
    bool mStarted = false;
};

class SharedHighscoreFileTest : public FreshHome
{
protected:
    // A save on a busy machine may hold the lock for long (its fsync waits for the
    // disk); the copies here wait for each other as long as the test waits at all.
    void SetUp() override
    {
        FreshHome::SetUp();
        LocalHighscore::setLockPatience(kPatience);
    }
    void TearDown() override
    {
        LocalHighscore::setLockPatience(kDefaultLockPatience);
        FreshHome::TearDown();
    }

    // This process's table, as a start of the game makes it.
    LocalHighscore* start(int limit = 16)
    {
        LocalHighscore::destroy();
        LocalHighscore* table = LocalHighscore::Instance();
        table->initialize(".highscore", limit);
        return table;
    }

    std::vector<HighscoreRecord> onDisk() const
    {
        std::istringstream text(readFile(tableFile()));
        HighscoreFile::Content content = HighscoreFile::parse(text);
        EXPECT_EQ(content.problem, HighscoreFile::Problem::None);
        return content.records;
    }
};

} // namespace

// Both copies read the same table at their start, each takes a run, and each saves
// at once and again at exit: both runs are in the file, once each.
TEST_F(SharedHighscoreFileTest, TwoCopiesKeepEachOthersRunsThroughTheirSavesAndExits)
{
    writeFile(tableFile(), HighscoreFile::format({{"OLD", 9, 100}}));
    LocalHighscore* table = start();
    OtherCopy other;
    ASSERT_TRUE(other.started());

    const std::vector<HighscoreRecord> both = {{"AAA", 50, 500}, {"BBB", 40, 400}, {"OLD", 9, 100}};
    ASSERT_TRUE(table->addHighscore({"AAA", 50, 500}));
    ASSERT_TRUE(other.add({"BBB", 40, 400}));
    EXPECT_EQ(onDisk(), both);

    // This copy's exit after the other's save: nothing lost, nothing twice.
    ASSERT_TRUE(table->save());
    EXPECT_EQ(onDisk(), both);
    EXPECT_EQ(table->records(), both) << "the table shows the other copy's run too";
    // And the other copy's exit after this one's.
    ASSERT_TRUE(other.quit());
    EXPECT_EQ(onDisk(), both);

    // One more run in this copy after the other has gone.
    ASSERT_TRUE(table->addHighscore({"CCC", 30, 300}));
    ASSERT_TRUE(table->save());
    EXPECT_EQ(onDisk(), (std::vector<HighscoreRecord>{{"AAA", 50, 500}, {"BBB", 40, 400}, {"CCC", 30, 300},
                                                       {"OLD", 9, 100}}));
    EXPECT_EQ(start()->records(), onDisk());
}

// The table keeps its limit whoever adds: the best runs of both copies stay, and a
// run of this copy that the other's better runs pushed out does not come back.
TEST_F(SharedHighscoreFileTest, TheLimitHoldsForTheRunsOfBothCopies)
{
    LocalHighscore* table = start(3);
    OtherCopy other(3);
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(table->addHighscore({"LOW", 1, 10}));
    ASSERT_TRUE(other.add({"B1", 1, 300}));
    ASSERT_TRUE(other.add({"B2", 1, 200}));
    ASSERT_TRUE(other.add({"B3", 1, 100}));
    const std::vector<HighscoreRecord> best = {{"B1", 1, 300}, {"B2", 1, 200}, {"B3", 1, 100}};
    EXPECT_EQ(onDisk(), best);
    ASSERT_TRUE(table->addHighscore({"MID", 1, 150}));
    EXPECT_EQ(onDisk(), (std::vector<HighscoreRecord>{{"B1", 1, 300}, {"B2", 1, 200}, {"MID", 1, 150}}));
    ASSERT_TRUE(other.quit());
    ASSERT_TRUE(table->save());
    EXPECT_EQ(onDisk(), (std::vector<HighscoreRecord>{{"B1", 1, 300}, {"B2", 1, 200}, {"MID", 1, 150}}));
}

// What another hand left in place of the file when this copy saves: the file gone,
// or damaged (kept aside, as at the start). This copy's table is written; nothing is lost.
TEST_F(SharedHighscoreFileTest, AFileGoneOrDamagedAtTheSaveLosesNothing)
{
    const std::string garbage = "garbage\n";
    const std::string edited = [] {
        std::string text = HighscoreFile::format({{"OLD", 9, 100}});
        text.replace(text.find("100"), 3, "999");
        return text;
    }();
    struct Case
    {
        const char* what;
        const std::string* text; // null: the file is removed
        const char* message;
    };
    for (const Case& c : {Case{"removed", nullptr, nullptr}, Case{"garbage", &garbage, "integrity check failed"},
                          Case{"a score edited", &edited, "integrity check failed"}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        writeFile(tableFile(), HighscoreFile::format({{"OLD", 9, 100}}));
        LocalHighscore* table = start();
        if (c.text)
            writeFile(tableFile(), *c.text);
        else
            std::filesystem::remove(tableFile());
        CapturedStdout out;
        ASSERT_TRUE(table->addHighscore({"NEW", 5, 50}));
        const std::vector<HighscoreRecord> kept = {{"OLD", 9, 100}, {"NEW", 5, 50}};
        EXPECT_EQ(onDisk(), kept);
        if (c.text) {
            EXPECT_EQ(readFile(folder() / ".highscore.bad"), *c.text);
            EXPECT_EQ(out.count(std::string("Error:   ") + c.message + "\n"), 1) << out.text();
            EXPECT_EQ(out.count("LocalHighscore::save: the damaged file is kept as"), 1) << out.text();
        } else {
            EXPECT_EQ(out.count("Error:"), 0) << out.text();
        }
        // The exit save writes the same table again.
        ASSERT_TRUE(table->save());
        EXPECT_EQ(onDisk(), kept);
    }
}

// Both copies take runs as fast as they can at the same time; every save reads the
// file under the lock, so no save writes over a run the other saved meanwhile.
TEST_F(SharedHighscoreFileTest, CopiesSavingAtTheSameTimeLoseNoRun)
{
    constexpr int kRuns = 60;
    std::vector<HighscoreRecord> mine;
    std::vector<HighscoreRecord> theirs;
    for (int i = 0; i < kRuns; ++i) {
        mine.push_back({"A" + std::to_string(i), i, 2 * i});
        theirs.push_back({"B" + std::to_string(i), i, 2 * i + 1});
    }
    LocalHighscore* table = start(2 * kRuns);
    OtherCopy other(2 * kRuns);
    ASSERT_TRUE(other.started());
    other.addAll(theirs);
    for (const HighscoreRecord& record : mine)
        ASSERT_TRUE(table->addHighscore(record));
    ASSERT_TRUE(other.finished());
    ASSERT_TRUE(other.quit());
    ASSERT_TRUE(table->save());

    std::vector<HighscoreRecord> all = mine;
    all.insert(all.end(), theirs.begin(), theirs.end());
    std::sort(all.begin(), all.end(), highscoreSort);
    EXPECT_EQ(onDisk(), all);
}

// The lock itself: held by one process, another cannot have it until it is let go;
// also when the lock file is another user's and the other process may only read it
// (a run under sudo that kept HOME left it).
TEST_F(SharedHighscoreFileTest, TheLockIsHeldByOneProcessAtATime)
{
    EXPECT_EQ(FileLock((folder() / "no such folder" / "table.lock").string(), std::chrono::milliseconds(0)).state(),
              FileLock::State::Unavailable);
    const std::string path = (folder() / "table.lock").string();
    constexpr uid_t kNobody = 65534;
    auto stateInChild = [&path](bool asNobody) {
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) {
            if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(3);
            const FileLock lock(path, std::chrono::milliseconds(20));
            ::_exit(static_cast<int>(lock.state()));
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 3) << "the child could not lock as it should";
        return WIFEXITED(status) ? static_cast<FileLock::State>(WEXITSTATUS(status)) : FileLock::State::Unavailable;
    };
    for (const bool asNobody : {false, true}) {
        SCOPED_TRACE(asNobody ? "another user's lock file, only readable" : "a lock file of this user");
        if (asNobody) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "only root can lock as another user";
            using std::filesystem::perms;
            for (const auto& way : {mHome, folder()})
                std::filesystem::permissions(way, perms::owner_all | perms::group_read | perms::group_exec |
                                                      perms::others_read | perms::others_exec);
            std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read |
                                                   perms::others_read);
        }
        {
            const FileLock lock(path, std::chrono::milliseconds(0));
            ASSERT_EQ(lock.state(), FileLock::State::Held);
            EXPECT_EQ(stateInChild(asNobody), FileLock::State::Busy);
        }
        EXPECT_EQ(stateInChild(asNobody), FileLock::State::Held);
    }
}

// A save that cannot take the lock says so once, with the lock file and why, in a
// line normal play shows, and keeps the run.
TEST_F(SharedHighscoreFileTest, ASaveWithoutTheLockSaysWhyAndKeepsTheRun)
{
    const std::filesystem::path lockFile = folder() / ".highscore.lock";
    const std::string saying = "Error:   LocalHighscore::save: ";
    enum class InPlace
    {
        AHangingCopysLock,
        AFolder,
        ASymlinkLoop,
    };
    struct Case
    {
        InPlace inPlace;
        std::string line;
    };
    for (const Case& c : {Case{InPlace::AHangingCopysLock, lockFile.string() + " stayed locked for 0.05 s"},
                          Case{InPlace::AFolder, "cannot lock " + lockFile.string() + ": Is a directory"},
                          Case{InPlace::ASymlinkLoop,
                               "cannot lock " + lockFile.string() + ": Too many levels of symbolic links"}}) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        LocalHighscore* table = start();
        std::filesystem::remove(lockFile); // made by the start
        std::optional<FileLock> hanging;
        if (c.inPlace == InPlace::AHangingCopysLock) {
            hanging.emplace(lockFile.string(), std::chrono::milliseconds(0));
            ASSERT_EQ(hanging->state(), FileLock::State::Held);
        } else if (c.inPlace == InPlace::AFolder) {
            std::filesystem::create_directory(lockFile);
        } else {
            std::filesystem::create_symlink(lockFile, lockFile);
        }
        LocalHighscore::setLockPatience(std::chrono::milliseconds(50));
        CapturedStdout out;
        ASSERT_TRUE(table->addHighscore({"AAA", 10, 100}));
        EXPECT_EQ(out.count(saying + c.line + "; going on without it\n"), 1) << out.text();
        EXPECT_EQ(out.count("\n"), 1) << out.text();
        EXPECT_EQ(onDisk(), (std::vector<HighscoreRecord>{{"AAA", 10, 100}}));
    }
}

// A save without the lock may be written over a moment later by another copy's save
// that read the file before it (the lock a folder, or held past its patience). The
// next save (here the exit) adds the run again, and adds nothing twice when the run
// was not written over.
TEST_F(SharedHighscoreFileTest, ARunSavedWithoutTheLockOutlivesAnotherCopysSave)
{
    const std::filesystem::path lockFile = folder() / ".highscore.lock";
    for (const bool lockAFolder : {true, false}) {
        for (const bool writtenOver : {true, false}) {
            SCOPED_TRACE(std::string(lockAFolder ? "the lock a folder" : "the lock held too long") +
                         (writtenOver ? ", written over" : ", not written over"));
            std::filesystem::remove_all(folder());
            std::filesystem::create_directories(folder());
            writeFile(tableFile(), HighscoreFile::format({{"OLD", 9, 100}}));
            if (lockAFolder)
                std::filesystem::create_directory(lockFile);
            // This copy waits as long as ever; the other one (forked now) gives up soon.
            LocalHighscore::setLockPatience(std::chrono::milliseconds(50));
            OtherCopy other;
            LocalHighscore::setLockPatience(kPatience);
            ASSERT_TRUE(other.started());

            // This copy's save, slowed between its read and its write, holds the lock
            // (when there is one) while the other copy saves its run without it.
            std::optional<FileLock> slowSave;
            if (!lockAFolder) {
                slowSave.emplace(lockFile.string(), std::chrono::milliseconds(0));
                ASSERT_EQ(slowSave->state(), FileLock::State::Held);
            }
            ASSERT_TRUE(other.add({"AAA", 50, 500}));
            EXPECT_EQ(onDisk(), (std::vector<HighscoreRecord>{{"AAA", 50, 500}, {"OLD", 9, 100}}));
            if (writtenOver)
                writeFile(tableFile(), HighscoreFile::format({{"BBB", 40, 400}, {"OLD", 9, 100}}));
            slowSave.reset();

            ASSERT_TRUE(other.quit());
            std::vector<HighscoreRecord> kept = {{"AAA", 50, 500}, {"OLD", 9, 100}};
            if (writtenOver)
                kept.insert(kept.begin() + 1, {"BBB", 40, 400});
            EXPECT_EQ(onDisk(), kept);
        }
    }
}
