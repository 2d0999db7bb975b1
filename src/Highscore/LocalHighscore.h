#pragma once

#include "Highscore/HighscoreRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The local highscore table: the best finished runs of this computer, highest score
// first, at most `limit` of them, kept in a file of the per-user folder. The file is
// read once when the table is initialised and written atomically after every score
// the table takes and again at exit; a file that fails its check is kept aside as
// "<file>.bad" (or "<file>.bad.1" ... when that exists) before it can be replaced.
// A single instance, main thread only.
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
    // the file is written at once then. Whoever passed the name, it is kept as the
    // file reads it back (HighscoreFile::storableName), with a warning when that
    // cuts it.
    bool addHighscore(const HighscoreRecord& record);

    void clear();

    // Appends up to ten display lines from the top: the name, one blank, the score
    // right-aligned to the widest score of the table, a line feed.
    void getHighscore(std::vector<std::string>& lines) const;

    // Writes " <n>. <line>" into "AttrLocalHighscoreText0" to "...9" ("" past the last line).
    void updateLocalHighscore() const;

    // The check line of the records, in the order given.
    static std::string getCheckString(std::vector<HighscoreRecord> records);

    // Writes the table atomically to the file of that name in the per-user folder
    // (created when missing). A failure is logged and answered false; the table and
    // the old file stay as they were.
    bool exportTo(const std::string& fileName) const;

    // Reads the file of that name in the per-user folder and adds its records. A
    // missing file is the normal case before the first run and says nothing; a
    // damaged one is logged, kept aside, and adds nothing.
    void importFrom(const std::string& fileName);

    const std::vector<HighscoreRecord>& records() const { return mRecords; }
    const std::string& fileName() const { return mFileName; }
    int limit() const { return mLimit; }

    // The full path of a file of the per-user folder, or nothing without a home folder.
    static std::optional<std::string> pathOf(const std::string& fileName);

private:
    LocalHighscore() = default;

    bool insert(const HighscoreRecord& record);

    static std::unique_ptr<LocalHighscore> sInstance;

    std::string mFileName;
    int mLimit = 0;
    std::vector<HighscoreRecord> mRecords;
};
