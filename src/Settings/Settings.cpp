/*
 * Keeps one store of settings per value type, each in its own file named by the settings base
 * followed by the type's tag. On construction a store removes leftover temporary files and reads
 * its file, so values read from the file come before any default registered later. Callers get,
 * set and register records by key, and each record is bound to the registry attribute of that
 * name. finish, called by the destructor or by end, writes all bound records once and atomically
 * and then marks the store ended; discard marks it ended without writing. A file that existed but
 * could not be read is not written over.
 */
#include "Settings/Settings.h"

#include "Kit/Utils/Log.h"
#include "Settings/AtomicFile.h"
#include "Settings/AttributeManager.h"
#include "Settings/EmptyDescriptor.h"
#include "Settings/OptionsFileName.h"
#include "Settings/Resolution.h"
#include "Settings/SettingKeyTypes.h"
#include "Settings/SettingLimits.h"
#include "Settings/ValueText.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

namespace {

// The primary template is only declared, so a store of any type other than the five below fails to
// link.
template <typename T>
const char* tagOf();
template <>
const char* tagOf<int>() { return "i"; }
template <>
const char* tagOf<unsigned int>() { return "j"; }
template <>
const char* tagOf<bool>() { return "b"; }
template <>
const char* tagOf<float>() { return "f"; }
template <>
const char* tagOf<Resolution>() { return "10Resolution"; }

bool isBlank(int c)
{
    // These are the white-space characters of the classic locale, tested directly so that the
    // reader does not depend on the global locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the next word (a run of characters other than white space) after any
// white space, line ends included; counts the lines it passes.
bool readWord(std::istream& stream, std::string& word, int& line)
{
    word.clear();
    // Only line feeds are counted, so a line ending in "\r\n" still adds one line.
    int c = stream.peek();
    while (c != std::char_traits<char>::eof() && isBlank(c)) {
        if (c == '\n')
            ++line;
        stream.get();
        c = stream.peek();
    }
    while (c != std::char_traits<char>::eof() && !isBlank(c)) {
        word.push_back(static_cast<char>(c));
        stream.get();
        c = stream.peek();
    }
    return !word.empty();
}

// Discards the rest of the current line, its line feed included.
void skipLine(std::istream& stream, int& line)
{
    // At end of file ignore stops without a line feed, and the count still goes up, which does no
    // harm because reading ends there.
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    ++line;
}

// True when the file exists (or may exist) although it could not be opened.
bool existsUnreadable(const std::string& fileName)
{
    struct stat info{};
    // A file that stat can see but that could not be opened, for example because of its
    // permissions, counts as existing.
    if (::stat(fileName.c_str(), &info) == 0)
        return true;
    // Any other stat failure, such as EACCES on a folder along the path, leaves open whether the
    // file exists, so it is treated as existing.
    return errno != ENOENT && errno != ENOTDIR;
}

// Applies the key's limits to a value read from a file: false when the value is
// refused, else the value within them. `where` starts each warning.
template <typename T>
bool withinLimits(const std::string&, T&, const std::string&)
{
    // Types other than float have no limits, so every value passes unchanged.
    return true;
}

template <>
bool withinLimits<float>(const std::string& key, float& value, const std::string& where)
{
    const SettingLimits::Limits* limits = SettingLimits::of(key);
    if (!limits)
        return true;
    // Written as !(value > 0) so that NaN is refused along with 0 and negative values. For
    // example, "f PLAYER_MaxSpeed 0" is skipped and the key keeps what it had.
    if (limits->notPositive && !(value > 0.0f)) {
        Kit::Utils::warning() << where << "\"" << key << "\" " << value << " " << limits->notPositive
                              << "; the line is skipped." << std::endl;
        return false;
    }
    // For example, PLAYER_MaxSpeed 20000 is above 10000, so 10000 is stored. Passing the
    // positivity test first means a minimum of 0 is never what gets stored.
    if (value < limits->minimum || value > limits->maximum) {
        const bool low = value < limits->minimum;
        const float used = low ? limits->minimum : limits->maximum;
        Kit::Utils::warning() << where << "\"" << key << "\" " << value << " is "
                              << (low ? "below its lowest" : "above its highest") << " value; " << used
                              << " is used." << std::endl;
        value = used;
    }
    return true;
}

} // namespace

template <typename T>
Settings<T>::Settings()
    : mTypeTag(tagOf<T>())
{
    // With no home folder there is no file name, so the store neither cleans up nor loads and
    // starts empty.
    if (const auto name = fileName()) {
        AtomicFile::removeLeftovers(*name);
        loadSettings(*name);
    }
}

template <typename T>
Settings<T>::~Settings()
{
    finish();
}

template <typename T>
std::optional<std::string> Settings<T>::fileName() const
{
    // The tag is appended to the base, giving for example ".../settings.f" for the float store.
    const std::string base = getOptionsFileName();
    if (base.empty())
        return std::nullopt;
    return base + mTypeTag;
}

template <typename T>
typename Settings<T>::SettingPtr Settings<T>::findOrCreate(const std::string& key)
{
    // A record is shared and its constructor binds it to its attribute, so each key gets one
    // record per store and later calls return the same one.
    auto found = mRecords.find(key);
    if (found != mRecords.end())
        return found->second;
    auto record = std::make_shared<Setting<T>>(key);
    mRecords.emplace(key, record);
    return record;
}

template <typename T>
void Settings<T>::noteUseAfterEnd()
{
    // This warns once per store. After end the records were cleared and will not be saved again,
    // so the values still go to the attributes but are lost at exit.
    if (mEnded && !mWarnedAfterEnd) {
        mWarnedAfterEnd = true;
        Kit::Utils::warning() << "Settings: The store \"" << mTypeTag
                              << "\" has already been saved; later changes are not kept." << std::endl;
    }
}

template <typename T>
const T& Settings<T>::get(const std::string& key)
{
    if (key.empty()) {
        Kit::Utils::warning() << "Settings: Get option with empty name." << std::endl;
        // One default-constructed value per type. A reference to it stays valid, but it says
        // nothing about any key.
        static const T sDummy{};
        return sDummy;
    }
    noteUseAfterEnd();
    // This creates the record, and with it the attribute, when the key is new, so an unknown key
    // reads as T's zero value.
    return findOrCreate(key)->attribute->value;
}

template <typename T>
void Settings<T>::set(const std::string& key, const T& value)
{
    if (key.empty()) {
        Kit::Utils::warning() << "Setting: Set option with empty name." << std::endl;
        return;
    }
    noteUseAfterEnd();
    // Setting through the attribute notifies every observer, including the record's valueSignal
    // and any connected text attributes.
    findOrCreate(key)->attribute->set(value);
}

template <typename T>
typename Settings<T>::SettingPtr Settings<T>::getSetting(const std::string& key)
{
    if (key.empty()) {
        Kit::Utils::warning() << "Settings: Get option with empty name." << std::endl;
        return nullptr;
    }
    noteUseAfterEnd();
    return findOrCreate(key);
}

template <typename T>
void Settings<T>::registerSetting(const std::string& key, const T& defaultValue)
{
    // The empty descriptor marks the setting as registered without options or a range.
    registerSetting(key, defaultValue, std::make_shared<EmptyDescriptor<T>>());
}

template <typename T>
void Settings<T>::registerSetting(const std::string& key, const T& defaultValue, const Descriptor& descriptor)
{
    if (key.empty()) {
        Kit::Utils::warning() << "Settings: Default value set with empty name." << std::endl;
        return;
    }
    noteUseAfterEnd();
    // Checked before findOrCreate, which would add the key. A value already loaded from the file
    // or set earlier is kept. For example, after the file gave 3, registerSetting(key, 5) leaves 3
    // and only sets the descriptor.
    const bool known = mRecords.count(key) != 0;
    const SettingPtr record = findOrCreate(key);
    if (!known)
        record->attribute->set(defaultValue);
    // The descriptor is set every time, so the last registration's options win.
    record->descriptorAttribute->set(descriptor);
}

template <typename T>
std::optional<T> Settings<T>::deserializeData(std::istream& stream)
{
    // The value is taken from the rest of the current line only, so a damaged value
    // never swallows the line after it.
    std::string line;
    // getline also consumes the line feed, which is why the caller adds one to its line count
    // afterwards.
    std::getline(stream, line);
    std::istringstream text(line);
    text.imbue(std::locale::classic());
    T value{};
    // ValueText::read decides which texts are accepted. A value it rejects, such as "abc" for a
    // float, gives no value.
    if (!ValueText::read(text, value))
        return std::nullopt;
    return value;
}

template <typename T>
void Settings<T>::loadSettings(const std::string& fileName)
{
    std::ifstream file(fileName);
    // A missing file is the normal case on a first run: nothing is loaded and saving later creates
    // the file.
    if (!file) {
        Kit::Utils::warning() << "Settings: Cannot open settings file!" << std::endl;
        // The player's values are in there: the file must outlive this run.
        if (existsUnreadable(fileName))
            mUnreadableFile = fileName;
        return;
    }
    file.imbue(std::locale::classic());
    readSettings(file, fileName);
    // A read error part way may have loaded only some lines, so the file is also kept from being
    // overwritten.
    if (file.bad()) {
        Kit::Utils::warning() << "Settings: " << fileName << ": reading failed part way." << std::endl;
        mUnreadableFile = fileName;
    }
}

template <typename T>
void Settings<T>::readSettings(std::istream& file, const std::string& fileName)
{
    // Every pass takes at least one word or ends the reading, so reading comes to an
    // end whatever the file holds. `line` counts from 1 for the warnings.
    std::string word;
    std::string key;
    int line = 1;
    // The file's format is lines of "tag key value". The loop also stops when readWord finds only
    // white space left.
    while (!file.eof() && !file.bad()) {
        if (!readWord(file, word, line))
            break;
        // Only the first characters of the word are compared with the tag. A line whose first word
        // does not begin with this store's tag belongs to another store or is not a setting, and
        // it is skipped whole.
        if (word.compare(0, mTypeTag.size(), mTypeTag) != 0) {
            skipLine(file, line);
            continue;
        }
        // If readWord crosses a line feed while looking for the key, line moves on, and the
        // difference from tagLine shows a tag standing alone on its line.
        const int tagLine = line;
        if (!readWord(file, key, line))
            break;
        // A tag alone on its line takes its key (and value) from the next line.
        std::ostringstream where;
        where << "Settings: " << fileName << ":" << line << ": ";
        const std::string note =
            tagLine != line ? " (the key of the lone tag on line " + std::to_string(tagLine) + ")" : "";
        const std::optional<T> value = deserializeData(file);
        // This accounts for the line feed consumed by getline in deserializeData.
        ++line;
        if (!value) {
            Kit::Utils::warning() << where.str() << "no readable value for \"" << key << "\"" << note
                                  << "; the line is skipped." << std::endl;
            continue;
        }
        // For example, "f GFX_Anisotropy 4" in the float file is skipped, since that key belongs
        // to the "j" store.
        const char* ownTag = SettingKeyTypes::typeTagOf(key);
        if (ownTag && mTypeTag != ownTag) {
            Kit::Utils::warning() << where.str() << "\"" << key << "\"" << note
                                  << " belongs to the settings of tag \"" << ownTag
                                  << "\"; the line is skipped." << std::endl;
            continue;
        }
        // When the key has no record yet, get<T> either finds the attribute of that name or
        // creates it. A null result means the name already holds another type, and without this
        // check the record would be kept apart from its name.
        if (mRecords.count(key) == 0 && !AttributeManager::get<T>(key)) {
            Kit::Utils::warning() << where.str() << "\"" << key << "\"" << note
                                  << " holds a value of another type; the line is skipped." << std::endl;
            continue;
        }
        T admitted = *value;
        // A refused value leaves whatever the key held before, which on a start is T's zero value
        // or an earlier line's value.
        if (!withinLimits(key, admitted, where.str()))
            continue;
        // A later line for the same key overwrites an earlier one, so the last readable line wins.
        findOrCreate(key)->attribute->set(admitted);
    }
}

template <typename T>
void Settings<T>::saveSettings(const std::string& fileName)
{
    if (mEnded) {
        Kit::Utils::warning() << "Settings: The store \"" << mTypeTag
                              << "\" has already been saved; it is not written again." << std::endl;
        return;
    }
    // The file name is compared with the remembered unreadable path, so only that exact file is
    // protected.
    if (fileName == mUnreadableFile) {
        Kit::Utils::error() << "Settings: " << fileName
                            << " could not be read, so it is left as it is; this run's changes to it are not kept."
                            << std::endl;
        return;
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // mRecords is ordered by key, so the file is written sorted by key, one "tag key value" line
    // per record.
    for (const auto& [key, record] : mRecords) {
        // A record kept apart from its name would clash with the store that owns it.
        if (!record->isBound())
            continue;
        text << mTypeTag << ' ' << key << ' ' << ValueText::text(record->attribute->value) << '\n';
    }
    // AtomicFile::write leaves errno set when it fails, which supplies the reason in the message.
    if (!AtomicFile::write(fileName, text.str()))
        Kit::Utils::error() << "Settings: Cannot write to settings file " << fileName << " ("
                            << std::generic_category().message(errno) << ")!" << std::endl;
}

template <typename T>
void Settings<T>::finish()
{
    // Calling this again, including from the destructor after end or discard, does nothing.
    if (mEnded)
        return;
    if (const auto name = fileName())
        saveSettings(*name);
    // mEnded is set even when there was no file name, so later saves are refused and later use is
    // reported.
    mEnded = true;
    // This drops the store's references to its records. A record that nobody else holds is
    // destroyed here and removes its bindings from the attributes.
    mRecords.clear();
}

template <typename T>
void Settings<T>::end()
{
    // This saves the store that the() returns, so the store's destructor later finds it ended and
    // does not write again.
    Settings<T>::the()->finish();
}

template <typename T>
void Settings<T>::discard()
{
    // Marking the store ended without saving means its destructor's finish returns at once, so the
    // file on disk keeps what it had.
    if (const auto& store = Settings<T>::spInstance) {
        store->mEnded = true;
        store->mRecords.clear();
    }
}

// These must match the extern template declarations in the header. A store of any other type has
// no code.
template class Settings<int>;
template class Settings<unsigned int>;
template class Settings<bool>;
template class Settings<float>;
template class Settings<Resolution>;
