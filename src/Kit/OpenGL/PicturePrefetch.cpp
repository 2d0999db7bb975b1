/*
 * Runs worker threads that decode requested picture files and their mipmap chains ahead of use.
 * request() records each new full path in mItems and in the first-in-first-out mQueue. work() pops
 * paths while held bytes stay under budget, decodes outside the lock and marks the item Done.
 * take() removes an item, handing back a queued one undecoded and waiting for a running one. One
 * mutex guards all state, and one condition variable signals every change. sActive and mPrevious
 * chain the active prefetches.
 */
#include "Kit/OpenGL/PicturePrefetch.h"

#include "Kit/OpenGL/TextureDataControlFileJPG.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace Kit::OpenGL {

PicturePrefetch* PicturePrefetch::sActive = nullptr;

PicturePrefetch::PicturePrefetch(unsigned threads, std::size_t budgetBytes)
    : mPrevious(sActive), mBudgetBytes(budgetBytes)
{
    // At least one worker starts even when threads is 0.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        mWorkers.emplace_back([this] { work(); });
    // Becomes active only once its workers exist; the destructor puts back the one it replaced,
    // provided this one is still active.
    sActive = this;
}

PicturePrefetch::~PicturePrefetch()
{
    if (sActive == this)
        sActive = mPrevious;
    {
        std::lock_guard lock(mMutex);
        // Waking workers see mStopping and return; a decode in progress finishes first, so join
        // waits for it.
        mStopping = true;
        mQueue.clear();
    }
    mChanged.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
}

void PicturePrefetch::request(const std::vector<std::string>& files)
{
    {
        std::lock_guard lock(mMutex);
        for (const std::string& file : files) {
            // The reader learns the texture folder here, on the asking thread.
            auto reader = std::make_shared<TextureDataControlFileJPG>(file);
            // The full path is the key, so two names for the same file are decoded once; a path
            // already queued, decoding or waiting is skipped.
            const std::string path = reader->getFullFilePath();
            if (mItems.count(path) != 0)
                continue;
            auto item = std::make_shared<Item>();
            item->reader = std::move(reader);
            mItems.emplace(path, item);
            mQueue.push_back(path);
            ++mStatistics.requested;
        }
    }
    mChanged.notify_all();
}

void PicturePrefetch::work()
{
    // Work ahead yields to the thread that opens the window and draws: on a
    // busy machine the first picture must not wait for pictures of later.
    // (Linux gives each thread a nice value of its own; raising it needs no
    // rights, and a failure leaves the thread as it is.)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), getpriority(PRIO_PROCESS, 0) + 5);
    std::unique_lock lock(mMutex);
    for (;;) {
        // The budget is checked only before a decode starts, so one begun just under it can carry
        // the held total over it.
        mChanged.wait(lock, [this] { return mStopping || (!mQueue.empty() && mHeldBytes < mBudgetBytes); });
        if (mStopping)
            return;
        const std::string path = mQueue.front();
        mQueue.pop_front();
        std::shared_ptr<Item> item = mItems.at(path);
        item->state = State::Decoding;
        // Decoding runs unlocked so other workers and take() can proceed; the local shared_ptr
        // keeps the item alive even if take() erases it from mItems meanwhile.
        lock.unlock();

        Picture picture;
        std::string problem; // the caller decodes a broken file again and logs it then
        if (item->reader->load(picture.image, problem))
            picture.mipmaps = MipmapChain::of(*picture.image);
        else
            picture.image.reset();
        // Held bytes count the picture plus every mipmap level; a file that failed to read counts
        // 0.
        std::size_t bytes = picture.image ? picture.image->data.size() : 0;
        for (const MipmapChain::Level& level : picture.mipmaps.levels())
            bytes += level.data.size();

        lock.lock();
        item->picture = std::move(picture);
        item->bytes = bytes;
        item->state = State::Done;
        mHeldBytes += bytes;
        // Wakes any take() waiting for this item to reach Done.
        mChanged.notify_all();
    }
}

std::optional<PicturePrefetch::Picture> PicturePrefetch::take(const std::string& fullPath)
{
    std::unique_lock lock(mMutex);
    const auto found = mItems.find(fullPath);
    if (found == mItems.end()) {
        // A missed path is recorded once, however often it is wanted.
        if (std::find(mStatistics.missed.begin(), mStatistics.missed.end(), fullPath) == mStatistics.missed.end())
            mStatistics.missed.push_back(fullPath);
        return std::nullopt;
    }
    std::shared_ptr<Item> item = found->second;
    mItems.erase(found);
    if (item->state == State::Queued) {
        // A Queued item is still in mQueue, because work() pops a path and marks it Decoding under
        // the same lock.
        mQueue.erase(std::find(mQueue.begin(), mQueue.end(), fullPath));
        ++mStatistics.takenBeforeDecoding;
        return std::nullopt;
    }
    mChanged.wait(lock, [&] { return item->state == State::Done; });
    // Releasing its bytes may bring the total under budget; the notify after unlocking lets a
    // waiting worker start the next file.
    mHeldBytes -= item->bytes;
    ++mStatistics.taken;
    lock.unlock();
    mChanged.notify_all();
    return std::move(item->picture);
}

std::vector<std::string> PicturePrefetch::pending() const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> paths;
    for (const auto& entry : mItems)
        paths.push_back(entry.first);
    return paths;
}

std::size_t PicturePrefetch::decodedWaiting() const
{
    std::lock_guard lock(mMutex);
    // Counts only Done items; queued and decoding ones are pending but not yet waiting.
    return std::size_t(std::count_if(mItems.begin(), mItems.end(),
                                     [](const auto& entry) { return entry.second->state == State::Done; }));
}

PicturePrefetch::Statistics PicturePrefetch::statistics() const
{
    std::lock_guard lock(mMutex);
    return mStatistics;
}

} // namespace Kit::OpenGL
