#pragma once

#include "CapturedStdout.h"
#include "TempHome.h"

#include "Kit/Utils/Log.h"
#include "Settings/Resolution.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A HOME of its own for a user other than root, and a way to run part of a test
// as that user in a child process: file permissions mean nothing to root, and the
// tests normally run as root. Root hands the folder to the user "nobody" and the
// child drops its privileges; any other user keeps its own identity.
class NobodyHome
{
public:
    NobodyHome()
    {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || nobody->pw_uid == 0) {
                mWhyNot = "no user \"nobody\" to run as: the permission cases need a user other than root";
                return;
            }
            mUid = nobody->pw_uid;
            mGid = nobody->pw_gid;
            mDropPrivileges = true;
        } else {
            mUid = ::geteuid();
            mGid = ::getegid();
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "toruna-nobody.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            mWhyNot = "no temporary folder for the other user";
            return;
        }
        mHome = pattern;
        std::filesystem::create_directories(folder());
        if (::chown(mHome.c_str(), mUid, mGid) != 0 || ::chown(folder().c_str(), mUid, mGid) != 0) {
            mWhyNot = "the temporary folder cannot be handed to the other user";
            return;
        }
        mUsable = true;
    }

    ~NobodyHome()
    {
        if (!mHome.empty())
            std::filesystem::remove_all(mHome);
    }

    NobodyHome(const NobodyHome&) = delete;
    NobodyHome& operator=(const NobodyHome&) = delete;

    bool usable() const { return mUsable; }
    const std::string& whyNot() const { return mWhyNot; }
    std::filesystem::path folder() const { return mHome / ".toruna"; }

    // Number of entries in the settings folder.
    std::size_t entries() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder()))
            ++count;
        return count;
    }

    // Puts a file of the user's, with that mode, into the settings folder.
    std::filesystem::path prepare(const std::string& name, const std::string& text, mode_t mode)
    {
        const auto path = folder() / name;
        std::filesystem::remove(path);
        writeFile(path, text);
        if (::chown(path.c_str(), mUid, mGid) != 0 || ::chmod(path.c_str(), mode) != 0)
            ADD_FAILURE() << "cannot prepare " << path;
        return path;
    }

    // Runs the scenario in a child process as the user, with HOME set to this
    // folder and no settings store made yet; answers what the scenario returned,
    // or nothing when the child failed (whyNot() says how). Bounded to 60 s.
    std::optional<std::string> run(const std::function<std::string()>& scenario)
    {
        int channel[2];
        if (::pipe(channel) != 0) {
            mWhyNot = "no pipe";
            return std::nullopt;
        }
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            std::string answer = std::string(1, kFailed) + "cannot become the other user";
            if (!mDropPrivileges ||
                (::setgroups(0, nullptr) == 0 && ::setgid(mGid) == 0 && ::setuid(mUid) == 0)) {
                ::setenv("HOME", mHome.c_str(), 1);
                dropAllStores();
                answer = scenario();
                dropAllStores();
            }
            const char* data = answer.data();
            std::size_t left = answer.size();
            while (left > 0) {
                const ssize_t written = ::write(channel[1], data, left);
                if (written <= 0)
                    break;
                data += written;
                left -= static_cast<std::size_t>(written);
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool finished = false;
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{channel[0], POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(channel[0], buffer, sizeof(buffer));
            if (got > 0)
                answer.append(buffer, static_cast<std::size_t>(got));
            else
                finished = true;
        }
        ::close(channel[0]);
        if (!finished)
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            mWhyNot = "the child process as the other user did not finish";
            return std::nullopt;
        }
        if (!answer.empty() && answer.front() == kFailed) {
            mWhyNot = answer.substr(1);
            return std::nullopt;
        }
        return answer;
    }

private:
    // Starts the child's answer when it could not run the scenario.
    static constexpr char kFailed = '\x01';

    // Forgets the stores without writing anything, as a new process starts.
    static void dropAllStores()
    {
        StoreAccess<Resolution>::drop();
        StoreAccess<bool>::drop();
        StoreAccess<int>::drop();
        StoreAccess<unsigned int>::drop();
        StoreAccess<float>::drop();
    }

    std::filesystem::path mHome;
    uid_t mUid = 0;
    gid_t mGid = 0;
    bool mDropPrivileges = false;
    bool mUsable = false;
    std::string mWhyNot;
};

} // namespace SettingsTest
