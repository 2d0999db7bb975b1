#pragma once

#include "CapturedStdout.h"
#include "TempHome.h"

#include "Kit/Utils/Log.h"
#include "Settings/Resolution.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace SettingsTest {

using TestSupport::CapturedStdout;
using TestSupport::readFile;
using TestSupport::writeFile;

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

// Every test starts without stores, in a HOME of its own that it may fill.
class FreshHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetAllStores();
        mTempHome = std::make_unique<TestSupport::TempHome>("toruna-settings");
        mHome = mTempHome->path();
    }

    void TearDown() override
    {
        forgetAllStores();
        mTempHome.reset();
    }

    std::filesystem::path folder() const { return mHome / ".toruna"; }
    std::filesystem::path file(const std::string& tag) const { return folder() / ("settings." + tag); }

    void writeSettings(const std::string& tag, const std::string& text)
    {
        std::filesystem::create_directories(folder());
        writeFile(file(tag), text);
    }

    std::unique_ptr<TestSupport::TempHome> mTempHome;
    std::filesystem::path mHome;
};

} // namespace SettingsTest
