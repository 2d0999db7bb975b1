#pragma once

#include "Highscore/HighscoreRecord.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The local highscore table: the best finished runs of this computer, highest score
// first, at most `limit` of them, kept in a file of the per-user folder. The file is
// read when the table is initialised and saved after every score the table takes and
// again at exit. Several copies of the game may share the file: a save takes the
// file's lock ("<file>.lock" beside it), reads the file as the others left it, adds
// the scores this copy took since its last save and writes the result atomically.
// A file that fails its check is kept aside as "<file>.bad" (or "<file>.bad.1" ...
// when that exists) before it can be replaced. A single instance, main thread only.
class LocalHighscore
{
public:
    // The instance, made empty (no file name, no records) on first use.
    static LocalHighscore* Instance();
    // Deletes the instance; the next Instance() makes a fresh, empty table.
    static void destroy();

    // Stores the file name (inside the per-user folder) and the limit (at most the
    // number of records the file reader takes), then reads the file.
    void initialize(const std::string& fileName, int limit);

    // Takes the record when the table is not full or its score is at least the
    // lowest one; the table is sorted and cut to the limit again (the new record may
    // be the one cut when it ties with the lowest). True when the record was taken;
    // the table is saved at once then. Whoever passed the name, it is kept as the
    // file reads it back (HighscoreFile::storableName), with a warning when that
    // cuts it.
    bool addHighscore(const HighscoreRecord& record);

    // Saves the table under the file's lock: the records of the file as it is now
    // (another copy of the game may have saved since) and the records this table
    // took and has not saved yet, within the limit; that is this table afterwards.
    // When the file is missing or damaged (then kept aside) this table is written as
    // it is. False without a file name, or when the write fails (logged); the
    // records not saved are then saved by the next save. A save that goes on without
    // the lock (logged) leaves its records to the next save too, which adds those
    // another copy wrote over meanwhile and not those still in the file.
    bool save();

    // Empties this table, not the file (the next save takes the file's records
    // again); records not saved yet are forgotten.
    void clear();

    // Appends up to ten display lines from the top: the name, one blank, the score
    // right-aligned to the widest score of the table, a line feed.
    void getHighscore(std::vector<std::string>& lines) const;

    // Writes " <n>. <line>" into "AttrLocalHighscoreText0" to "...9" ("" past the last line).
    void updateLocalHighscore() const;

    // The check line of the records, in the order given.
    static std::string getCheckString(std::vector<HighscoreRecord> records);

    // Writes the table as it is atomically to the file of that name in the per-user
    // folder (created when missing), whatever the file holds. A failure is logged and
    // answered false; the table and the old file stay as they were.
    bool exportTo(const std::string& fileName) const;

    // Reads the file of that name in the per-user folder under its lock and adds its
    // records. A missing file is the normal case before the first run and says
    // nothing; a damaged one is logged, kept aside, and adds nothing.
    void importFrom(const std::string& fileName);

    const std::vector<HighscoreRecord>& records() const { return mRecords; }
    const std::string& fileName() const { return mFileName; }
    int limit() const { return mLimit; }

    // How long a save or a read waits for another copy to let go of the file's lock
    // before it goes on without it (another copy holds it only while it reads and
    // writes the file: far longer means that copy hangs). Five seconds by default.
    static void setLockPatience(std::chrono::milliseconds patience) { sLockPatience = patience; }
    static std::chrono::milliseconds lockPatience() { return sLockPatience; }

    // The full path of a file of the per-user folder, or nothing without a home folder.
    static std::optional<std::string> pathOf(const std::string& fileName);

private:
    LocalHighscore() = default;

    // The record as the table keeps it, when the table took it.
    std::optional<HighscoreRecord> insert(const HighscoreRecord& record);

    static std::unique_ptr<LocalHighscore> sInstance;
    inline static std::chrono::milliseconds sLockPatience{std::chrono::seconds(5)};

    std::string mFileName;
    int mLimit = 0;
    std::vector<HighscoreRecord> mRecords;
    // Taken by addHighscore since the last successful save, as kept.
    std::vector<HighscoreRecord> mUnsaved;
    // Saved without the lock since the last save under it: another copy's save may
    // have written over them.
    std::vector<HighscoreRecord> mSavedWithoutLock;
};
