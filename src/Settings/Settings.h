#pragma once

#include "Kit/Base/Singleton.h"
#include "Settings/DataDescriptor.h"
#include "Settings/Resolution.h"
#include "Settings/Setting.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>


// The persistent store of the settings of one value type (int, unsigned int, bool,
// float, Resolution): a process-wide single instance, made on first use, that maps
// keys to setting records. It reads its file ("settings." and its type tag in the
// per-user folder) when it is made and writes it when it ends.
//
// A store ends once: when the program ends, or earlier through end(), which the
// options page uses before the program restarts itself. An ended store has written
// its file; it still answers in memory but writes nothing more.
template <typename T>
class Settings : public Kit::Base::Singleton<Settings<T>>
{
public:
    using SettingPtr = std::shared_ptr<Setting<T>>;
    using Descriptor = std::shared_ptr<DataDescriptor<T>>;

    ~Settings() override;

    // The value of the key, made with T's zero value when absent. An empty key gives a
    // warning and a zero value.
    const T& get(const std::string& key);

    // Assigns the value and notifies the observers, also when it is unchanged.
    void set(const std::string& key, const T& value);

    // The record of the key, made when absent; null for an empty key.
    SettingPtr getSetting(const std::string& key);

    // Sets the default when the store does not hold the key yet (a value read from the
    // file wins), and installs the descriptor, an empty one when none is given.
    void registerSetting(const std::string& key, const T& defaultValue);
    void registerSetting(const std::string& key, const T& defaultValue, const Descriptor& descriptor);

    // Reads a settings file into the store. A line that does not hold a readable
    // value, or that holds a key of another store, is skipped with a warning naming
    // its line; reading always comes to an end. A file that exists but cannot be
    // read is never written over by this store.
    void loadSettings(const std::string& fileName);

    // Reads settings text from a stream; `source` names it in the warnings.
    void readSettings(std::istream& stream, const std::string& source);

    // Writes the whole store into the file, replacing it atomically; on failure (the
    // file is read-only, say, or could not be read at the start) the old file stays
    // and an error is logged.
    void saveSettings(const std::string& fileName);

    // Reads one value from the rest of the current line and discards the line;
    // nothing when that text does not start with a value of T.
    static std::optional<T> deserializeData(std::istream& stream);

    // Ends the store of this type: writes its file and lets go of its records. Makes
    // the store first if it does not exist yet. Ending twice does nothing more.
    static void end();

    // Ends the store of this type, if it was made, without writing its file: a start
    // that never opened its window leaves the files as they were.
    static void discard();

    bool hasEnded() const { return mEnded; }
    const std::string& typeTag() const { return mTypeTag; }

    // The store's own settings file, or nothing when there is no home folder.
    std::optional<std::string> fileName() const;

protected:
    Settings();

private:
    friend class Kit::Base::Singleton<Settings<T>>;

    SettingPtr findOrCreate(const std::string& key);
    void noteUseAfterEnd();
    void finish();

    std::map<std::string, SettingPtr> mRecords;
    std::string mTypeTag;
    std::string mUnreadableFile; // exists, but could not be read: never written
    bool mEnded = false;
    bool mWarnedAfterEnd = false;
};

extern template class Settings<int>;
extern template class Settings<unsigned int>;
extern template class Settings<bool>;
extern template class Settings<float>;
extern template class Settings<Resolution>;
