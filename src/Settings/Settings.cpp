#include "Settings/Settings.h"

#include "Kit/Utils/Log.h"
#include "Settings/AtomicFile.h"
#include "Settings/AttributeManager.h"
#include "Settings/EmptyDescriptor.h"
#include "Settings/OptionsFileName.h"
#include "Settings/Resolution.h"
#include "Settings/ValueText.h"

#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

namespace {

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

void skipLine(std::istream& stream)
{
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

} // namespace

template <typename T>
Settings<T>::Settings()
    : mTypeTag(tagOf<T>())
{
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
    const std::string base = getOptionsFileName();
    if (base.empty())
        return std::nullopt;
    return base + mTypeTag;
}

template <typename T>
typename Settings<T>::SettingPtr Settings<T>::findOrCreate(const std::string& key)
{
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
        static const T sDummy{};
        return sDummy;
    }
    noteUseAfterEnd();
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
    const bool known = mRecords.count(key) != 0;
    const SettingPtr record = findOrCreate(key);
    if (!known)
        record->attribute->set(defaultValue);
    record->descriptorAttribute->set(descriptor);
}

template <typename T>
std::optional<T> Settings<T>::deserializeData(std::istream& stream)
{
    // The value is taken from the rest of the current line only, so a damaged value
    // never swallows the line after it.
    std::string line;
    std::getline(stream, line);
    std::istringstream text(line);
    text.imbue(std::locale::classic());
    T value{};
    if (!ValueText::read(text, value))
        return std::nullopt;
    return value;
}

template <typename T>
void Settings<T>::loadSettings(const std::string& fileName)
{
    std::ifstream file(fileName);
    if (!file) {
        Kit::Utils::warning() << "Settings: Cannot open settings file!" << std::endl;
        return;
    }
    file.imbue(std::locale::classic());
    readSettings(file, fileName);
}

template <typename T>
void Settings<T>::readSettings(std::istream& file, const std::string& fileName)
{
    // Every pass takes at least one word or ends the reading, so reading comes to an
    // end whatever the file holds.
    std::string word;
    std::string key;
    while (!file.eof() && !file.bad()) {
        if (!(file >> word))
            break;
        if (word.compare(0, mTypeTag.size(), mTypeTag) != 0) {
            skipLine(file);
            continue;
        }
        if (!(file >> key))
            break;
        const std::optional<T> value = deserializeData(file);
        if (!value) {
            Kit::Utils::warning() << "Settings: " << fileName << ": no readable value for \"" << key
                                  << "\"; the line is skipped." << std::endl;
            continue;
        }
        if (mRecords.count(key) == 0 && !AttributeManager::get<T>(key)) {
            Kit::Utils::warning() << "Settings: " << fileName << ": \"" << key
                                  << "\" holds a value of another type; the line is skipped." << std::endl;
            continue;
        }
        findOrCreate(key)->attribute->set(*value);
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
    std::ostringstream text;
    text.imbue(std::locale::classic());
    for (const auto& [key, record] : mRecords) {
        // A record kept apart from its name would clash with the store that owns it.
        if (!record->isBound())
            continue;
        text << mTypeTag << ' ' << key << ' ' << ValueText::text(record->attribute->value) << '\n';
    }
    if (!AtomicFile::write(fileName, text.str()))
        Kit::Utils::error() << "Settings: Cannot write to settings file!" << std::endl;
}

template <typename T>
void Settings<T>::finish()
{
    if (mEnded)
        return;
    if (const auto name = fileName())
        saveSettings(*name);
    mEnded = true;
    mRecords.clear();
}

template <typename T>
void Settings<T>::end()
{
    Settings<T>::the()->finish();
}

template class Settings<int>;
template class Settings<unsigned int>;
template class Settings<bool>;
template class Settings<float>;
template class Settings<Resolution>;
