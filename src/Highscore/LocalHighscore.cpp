#include "Highscore/LocalHighscore.h"

#include "Highscore/HighscoreCheck.h"
#include "Highscore/HighscoreFile.h"
#include "Kit/Utils/Log.h"
#include "Settings/AtomicFile.h"
#include "Settings/AttributeManager.h"
#include "Settings/UserFolder.h"

#include <algorithm>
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
void keepAside(const std::string& path)
{
    std::string aside = path + ".bad";
    for (int i = 1; i <= 9 && std::filesystem::exists(std::filesystem::symlink_status(aside)); ++i)
        aside = path + ".bad." + std::to_string(i);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        error() << "LocalHighscore::importFrom: the damaged file is kept as " << aside << std::endl;
    else
        error() << "LocalHighscore::importFrom: could not keep the damaged file aside as " << aside << std::endl;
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

bool LocalHighscore::insert(const HighscoreRecord& record)
{
    const bool hasRoom = static_cast<std::int64_t>(mRecords.size()) < mLimit;
    if (!hasRoom && (mRecords.empty() || record.score < mRecords.back().score))
        return false;
    // Only what the file gives back is kept: a name the reader would refuse
    // (or cut) would cost the whole table at the next start.
    HighscoreRecord kept = record;
    kept.name = HighscoreFile::storableName(record.name);
    if (kept.name.size() != record.name.size())
        warning() << "LocalHighscore: a name of " << record.name.size() << " bytes is kept as its first "
                  << kept.name.size() << " bytes (the table file holds no NUL byte and at most "
                  << HighscoreFile::kMaxNameLength << " bytes in a name)" << std::endl;
    mRecords.push_back(std::move(kept));
    std::sort(mRecords.begin(), mRecords.end(), highscoreSort);
    if (static_cast<std::int64_t>(mRecords.size()) > mLimit)
        mRecords.pop_back();
    return true;
}

bool LocalHighscore::addHighscore(const HighscoreRecord& record)
{
    if (!insert(record))
        return false;
    if (!mFileName.empty())
        exportTo(mFileName);
    return true;
}

void LocalHighscore::clear()
{
    mRecords.clear();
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
        error() << "LocalHighscore::exportTo: could not write " << path << std::endl;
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

    std::error_code ignored;
    const auto status = std::filesystem::status(*path, ignored);
    if (!std::filesystem::exists(status))
        return;
    if (!std::filesystem::is_regular_file(status)) {
        error() << "LocalHighscore::importFrom: " << *path << " is not a file" << std::endl;
        return;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        // Kept aside, or the next write would replace a table nobody has read.
        error() << "LocalHighscore::importFrom: cannot read " << *path << std::endl;
        keepAside(*path);
        return;
    }
    HighscoreFile::Content content = HighscoreFile::parse(file);
    file.close();
    if (content.problem != HighscoreFile::Problem::None) {
        error() << HighscoreFile::describe(content.problem) << std::endl;
        keepAside(*path);
        return;
    }
    for (const HighscoreRecord& record : content.records)
        insert(record);
}
