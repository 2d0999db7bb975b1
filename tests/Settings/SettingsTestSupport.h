#pragma once

#include "CapturedStdout.h"

#include "Kit/Utils/Log.h"
#include "Settings/Resolution.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace SettingsTest {

using TestSupport::CapturedStdout;

// Lets a test throw a store away, as a new process would start without it.
template <typename T>
struct StoreAccess : Settings<T>
{
    static void drop() { Settings<T>::spInstance.reset(); }
    static bool exists() { return static_cast<bool>(Settings<T>::spInstance); }
};

template <typename T>
void forgetStore()
{
    if (StoreAccess<T>::exists())
        Settings<T>::end();
    StoreAccess<T>::drop();
}

inline void forgetAllStores()
{
    forgetStore<Resolution>();
    forgetStore<bool>();
    forgetStore<int>();
    forgetStore<unsigned int>();
    forgetStore<float>();
}

// Ends the store (it writes its file) and starts a new one that reads the file.
template <typename T>
std::shared_ptr<Settings<T>> restartStore()
{
    forgetStore<T>();
    return Settings<T>::the();
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Every test starts without stores, in a HOME of its own that it may fill.
class FreshHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetAllStores();
        std::string pattern = (std::filesystem::temp_directory_path() / "toruna-settings.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mHome = pattern;
        if (const char* old = std::getenv("HOME"))
            mOldHome = old;
        ::setenv("HOME", mHome.c_str(), 1);
    }

    void TearDown() override
    {
        forgetAllStores();
        if (mOldHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", mOldHome.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }

    std::filesystem::path folder() const { return mHome / ".toruna"; }
    std::filesystem::path file(const std::string& tag) const { return folder() / ("settings." + tag); }

    void writeSettings(const std::string& tag, const std::string& text)
    {
        std::filesystem::create_directories(folder());
        writeFile(file(tag), text);
    }

    std::filesystem::path mHome;
    std::string mOldHome;
};

} // namespace SettingsTest
