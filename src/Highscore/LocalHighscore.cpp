#include "Highscore/LocalHighscore.h"

#include "Highscore/FileLock.h"
#include "Highscore/HighscoreCheck.h"
#include "Highscore/HighscoreFile.h"
#include "Kit/Utils/Log.h"
#include "Settings/AtomicFile.h"
#include "Settings/AttributeManager.h"
#include "Settings/UserFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

using Kit::Utils::debug;
using Kit::Utils::error;
using Kit::Utils::warning;

std::unique_ptr<LocalHighscore> LocalHighscore::sInstance;

namespace {

// Moves a damaged file out of the way of the next write, to the first free name of
// "<file>.bad", "<file>.bad.1" ... "<file>.bad.9" (the last one is reused).
void keepAside(const std::string& path, const char* who)
{
    std::string aside = path + ".bad";
    for (int i = 1; i <= 9 && std::filesystem::exists(std::filesystem::symlink_status(aside)); ++i)
        aside = path + ".bad." + std::to_string(i);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        error() << who << ": the damaged file is kept as " << aside << std::endl;
    else
        error() << who << ": could not keep the damaged file aside as " << aside << std::endl;
}

// Every reader and writer of the table file takes the lock of "<file>.lock" first.
std::string lockPath(const std::string& path)
{
    return path + ".lock";
}

// A save or a read that goes on without the lock is said in normal play: another
// copy may write over what it saves.
void reportNoLock(const FileLock& lock, const std::string& path, const char* who)
{
    if (lock.state() == FileLock::State::Busy)
        error() << who << ": " << lockPath(path) << " stayed locked for "
                << std::chrono::duration<double>(LocalHighscore::lockPatience()).count()
                << " s; going on without it" << std::endl;
    else if (lock.state() == FileLock::State::Unavailable)
        error() << who << ": cannot lock " << lockPath(path) << ": " << lock.reason() << "; going on without it"
                << std::endl;
}

struct TableOnDisk
{
    enum class Found
    {
        Intact,
        Missing,
        NotAFile,
        Damaged, // logged and kept aside
    };
    Found found = Found::Missing;
    std::vector<HighscoreRecord> records; // in file order, when intact
};

TableOnDisk readTable(const std::string& path, const char* who)
{
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    if (!std::filesystem::exists(status))
        return {TableOnDisk::Found::Missing, {}};
    if (!std::filesystem::is_regular_file(status))
        return {TableOnDisk::Found::NotAFile, {}};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Kept aside, or the next write would replace a table nobody has read.
        error() << who << ": cannot read " << path << std::endl;
        keepAside(path, who);
        return {TableOnDisk::Found::Damaged, {}};
    }
    HighscoreFile::Content content = HighscoreFile::parse(file);
    file.close();
    if (content.problem != HighscoreFile::Problem::None) {
        error() << HighscoreFile::describe(content.problem) << std::endl;
        keepAside(path, who);
        return {TableOnDisk::Found::Damaged, {}};
    }
    return {TableOnDisk::Found::Intact, std::move(content.records)};
}

// Takes the record into a table sorted by highscoreSort and kept to the limit,
// when there is room or its score is at least the lowest one.
bool take(std::vector<HighscoreRecord>& records, HighscoreRecord record, int limit)
{
    const bool hasRoom = static_cast<std::int64_t>(records.size()) < limit;
    if (!hasRoom && (records.empty() || record.score < records.back().score))
        return false;
    records.push_back(std::move(record));
    std::sort(records.begin(), records.end(), highscoreSort);
    if (static_cast<std::int64_t>(records.size()) > limit)
        records.pop_back();
    return true;
}

std::size_t textLength(std::int64_t number)
{
    return std::to_string(number).size();
}

} // namespace

LocalHighscore* LocalHighscore::Instance()
{
    if (!sInstance)
        sInstance.reset(new LocalHighscore());
    return sInstance.get();
}

void LocalHighscore::destroy()
{
    sInstance.reset();
}

void LocalHighscore::initialize(const std::string& fileName, int limit)
{
    mFileName = fileName;
    // The reader takes no more records than this; a larger table could not be read back.
    mLimit = std::min(limit, HighscoreFile::kMaxRecords);
    importFrom(fileName);
}

std::optional<HighscoreRecord> LocalHighscore::insert(const HighscoreRecord& record)
{
    // Only what the file gives back is kept: a name the reader would refuse
    // (or cut) would cost the whole table at the next start.
    HighscoreRecord kept = record;
    kept.name = HighscoreFile::storableName(record.name);
    if (!take(mRecords, kept, mLimit))
        return std::nullopt;
    if (kept.name.size() != record.name.size())
        warning() << "LocalHighscore: a name of " << record.name.size() << " bytes is kept as its first "
                  << kept.name.size() << " bytes (the table file holds no NUL byte and at most "
                  << HighscoreFile::kMaxNameLength << " bytes in a name)" << std::endl;
    return kept;
}

bool LocalHighscore::addHighscore(const HighscoreRecord& record)
{
    auto kept = insert(record);
    if (!kept)
        return false;
    mUnsaved.push_back(std::move(*kept));
    if (!mFileName.empty())
        save();
    return true;
}

bool LocalHighscore::save()
{
    if (mFileName.empty())
        return false;
    const auto folder = UserFolder::create();
    if (!folder) {
        error() << "LocalHighscore::save: no home folder, the highscore table is not saved" << std::endl;
        return false;
    }
    const std::string path = *folder + "/" + mFileName;
    const FileLock lock(lockPath(path), sLockPatience);
    reportNoLock(lock, path, "LocalHighscore::save");
    // The file holds what this copy saved and what others saved since; a file that
    // is gone or damaged (kept aside) leaves this table as the best there is.
    std::vector<HighscoreRecord> table = mRecords;
    TableOnDisk disk = readTable(path, "LocalHighscore::save");
    if (disk.found == TableOnDisk::Found::Intact) {
        table.clear();
        // A run this copy saved without the lock is missing when another copy's
        // save wrote over it: it is added again, once.
        std::vector<HighscoreRecord> overwritten = mSavedWithoutLock;
        for (HighscoreRecord& record : disk.records) {
            if (auto found = std::find(overwritten.begin(), overwritten.end(), record); found != overwritten.end())
                overwritten.erase(found);
            take(table, std::move(record), mLimit);
        }
        for (const HighscoreRecord& record : overwritten)
            take(table, record, mLimit);
        for (const HighscoreRecord& record : mUnsaved)
            take(table, record, mLimit);
    }
    if (!AtomicFile::write(path, HighscoreFile::format(table))) {
        error() << "LocalHighscore::save: could not write " << path << ": "
                << std::generic_category().message(errno) << std::endl;
        return false;
    }
    mRecords = std::move(table);
    if (lock.state() == FileLock::State::Held)
        mSavedWithoutLock.clear();
    else
        mSavedWithoutLock.insert(mSavedWithoutLock.end(), mUnsaved.begin(), mUnsaved.end());
    mUnsaved.clear();
    return true;
}

void LocalHighscore::clear()
{
    mRecords.clear();
    mUnsaved.clear();
    mSavedWithoutLock.clear();
}

void LocalHighscore::getHighscore(std::vector<std::string>& lines) const
{
    std::size_t width = 0;
    for (const HighscoreRecord& record : mRecords)
        width = std::max(width, textLength(record.score));
    const std::size_t shown = std::min<std::size_t>(mRecords.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string score = std::to_string(mRecords[i].score);
        lines.push_back(mRecords[i].name + " " + std::string(width - score.size(), ' ') + score + "\n");
    }
}

void LocalHighscore::updateLocalHighscore() const
{
    std::vector<std::string> lines;
    getHighscore(lines);
    for (std::size_t i = 0; i < 10; ++i) {
        // Appended piece by piece: GCC 12 warns wrongly of "literal" + std::string at -O2.
        std::string text;
        if (i < lines.size())
            text.append(" ").append(std::to_string(i + 1)).append(". ").append(lines[i]);
        if (auto attribute = AttributeManager::get<std::string>("AttrLocalHighscoreText" + std::to_string(i)))
            attribute->set(text);
    }
}

std::string LocalHighscore::getCheckString(std::vector<HighscoreRecord> records)
{
    return HighscoreCheck::of(records);
}

std::optional<std::string> LocalHighscore::pathOf(const std::string& fileName)
{
    auto folder = UserFolder::path();
    if (!folder)
        return std::nullopt;
    return *folder + "/" + fileName;
}

bool LocalHighscore::exportTo(const std::string& fileName) const
{
    const auto folder = UserFolder::create();
    if (!folder) {
        error() << "LocalHighscore::exportTo: no home folder, the highscore table is not saved" << std::endl;
        return false;
    }
    const std::string path = *folder + "/" + fileName;
    if (!AtomicFile::write(path, HighscoreFile::format(mRecords))) {
        error() << "LocalHighscore::exportTo: could not write " << path << ": "
                << std::generic_category().message(errno) << std::endl;
        return false;
    }
    return true;
}

void LocalHighscore::importFrom(const std::string& fileName)
{
    const auto path = pathOf(fileName);
    if (!path) {
        debug() << "LocalHighscore::importFrom: no home folder, no highscore file" << std::endl;
        return;
    }
    AtomicFile::removeLeftovers(*path);
    debug() << *path << std::endl;

    const FileLock lock(lockPath(*path), sLockPatience);
    reportNoLock(lock, *path, "LocalHighscore::importFrom");
    const TableOnDisk disk = readTable(*path, "LocalHighscore::importFrom");
    if (disk.found == TableOnDisk::Found::NotAFile)
        error() << "LocalHighscore::importFrom: " << *path << " is not a file" << std::endl;
    for (const HighscoreRecord& record : disk.records)
        insert(record);
}
