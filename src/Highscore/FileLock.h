#pragma once

#include <chrono>
#include <string>

// An exclusive lock on a lock file (flock), held while the object lives: processes
// that lock the same file never hold it at the same time. The lock file is made
// when missing and stays; one this user may only read (another user's) is locked
// all the same. When the file cannot be opened (no folder, a read-only one, a folder
// in its place) or another process holds the lock for longer than the patience
// given, the lock is not held and the state says why.
class FileLock
{
public:
    enum class State
    {
        Held,
        Unavailable, // the lock file could not be opened or locked: reason() says why
        Busy,        // another process held it all the time
    };

    FileLock(const std::string& path, std::chrono::milliseconds patience);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return mState; }
    // Why the lock is Unavailable, as the system says it; empty otherwise.
    std::string reason() const;

private:
    int mFd = -1;
    State mState = State::Unavailable;
    int mError = 0; // the errno of the failure when Unavailable
};
