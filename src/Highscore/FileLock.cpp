#include "Highscore/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>

FileLock::FileLock(const std::string& path, std::chrono::milliseconds patience)
{
    mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (mFd < 0) {
        mError = errno;
        // flock needs no write access: a lock file left by another user (a run
        // under sudo) is locked through a descriptor for reading.
        if (mError == EACCES)
            mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (mFd < 0)
            return;
    }
    // Another copy holds the lock only while it reads and writes a small file;
    // asking again every few milliseconds costs nothing and keeps the wait bounded.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(mFd, LOCK_EX | LOCK_NB) == 0) {
            mState = State::Held;
            mError = 0;
            return;
        }
        const int problem = errno;
        if (problem == EINTR)
            continue;
        if (problem != EWOULDBLOCK) {
            mError = problem;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            mState = State::Busy;
            mError = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(mFd);
    mFd = -1;
}

FileLock::~FileLock()
{
    // Closing the only descriptor of the open file releases its lock.
    if (mFd >= 0)
        ::close(mFd);
}

std::string FileLock::reason() const
{
    return mState == State::Unavailable ? std::generic_category().message(mError) : std::string();
}
