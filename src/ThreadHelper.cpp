/*
 * Wraps one POSIX thread started in the constructor. mJoinable records whether it still needs a
 * join or a detach, so the destructor and join() each act on it at most once.
 */
#include "ThreadHelper.h"

#include "Kit/Utils/Log.h"

#include <cstring>

ThreadHelper::ThreadHelper(Function function, void* argument, Release release)
{
    mResult = pthread_create(&mThread, nullptr, function, argument);
    mJoinable = mResult == 0;
    if (mResult != 0) {
        Kit::Utils::error() << "ThreadHelper: could not start a thread: " << std::strerror(mResult)
                            << std::endl;
        if (release)
            release(argument);
    }
}

ThreadHelper::~ThreadHelper()
{
    if (mJoinable)
        pthread_detach(mThread);
}

void ThreadHelper::join()
{
    if (!mJoinable)
        return;
    mJoinable = false;
    pthread_join(mThread, nullptr);
}
