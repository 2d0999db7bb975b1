#pragma once

#include <pthread.h>

// Starts a POSIX thread with default attributes that runs function(argument)
// at once. Nobody has to wait for it: unless join() was called, the thread is
// detached when its ThreadHelper goes away, so it never lingers as a zombie.
// When the thread cannot be started, the failure is logged and, when a
// release function is given, the argument is handed to it, since no thread
// will ever own it.
class ThreadHelper
{
public:
    using Function = void* (*)(void*);
    using Release = void (*)(void*);

    ThreadHelper(Function function, void* argument, Release release = nullptr);
    ~ThreadHelper();

    ThreadHelper(const ThreadHelper&) = delete;
    ThreadHelper& operator=(const ThreadHelper&) = delete;

    // Waits for the thread to end and discards its result; does nothing when
    // the thread did not start or was joined already.
    void join();

    // 0 when the thread started, else the error code of the start.
    int result() const { return mResult; }

private:
    pthread_t mThread{};
    int mResult = 0;
    bool mJoinable = false;
};
