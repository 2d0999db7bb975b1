#pragma once

#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/TextureData.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Kit::OpenGL {

class TextureDataControlFileJPG;

// Decodes picture files of the texture folder on worker threads before they
// are wanted, together with their mipmap levels, so that the texture made of
// one later (TextureControlFile::create) only has to be uploaded.
//
// The files are decoded in the order asked for. Decoded pictures wait until
// they are taken; while more than the memory budget waits, no further file is
// started, so pictures asked for but never taken cannot pile up. Taking a file
// whose decoding has not started yet takes it off the queue: the caller
// decodes it itself (no waiting behind other files).
//
// One prefetch is active at a time, from construction to destruction, on the
// main thread; textures made or realised meanwhile look for their file in it.
// A prefetch made while another is active stands in for it until it goes.
// The destructor drops what was not taken and waits for running decodes.
class PicturePrefetch
{
public:
    struct Picture {
        std::shared_ptr<TextureData> image; // null when the file could not be read
        MipmapChain mipmaps;
    };

    struct Statistics {
        std::size_t requested = 0;
        std::size_t taken = 0;              // decoded here and handed out
        std::size_t takenBeforeDecoding = 0; // handed back to the caller to decode
        std::vector<std::string> missed;    // wanted while active, never requested
    };

    explicit PicturePrefetch(unsigned threads = 3, std::size_t budgetBytes = 16u << 20);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The prefetch in force, or null.
    static PicturePrefetch* active() { return sActive; }

    // Queues files (names in the texture folder, as TextureControlFile takes
    // them); a file already asked for is not queued again. Returns at once.
    void request(const std::vector<std::string>& files);

    // The decoded picture of the file at this full path, waiting for its
    // decoding if it is running; nothing when it was not asked for, was
    // taken already, or its decoding had not started yet.
    std::optional<Picture> take(const std::string& fullPath);

    // The full paths asked for and not taken yet.
    std::vector<std::string> pending() const;
    // How many of them are decoded and wait to be taken.
    std::size_t decodedWaiting() const;
    Statistics statistics() const;

private:
    enum class State { Queued, Decoding, Done };
    struct Item {
        std::shared_ptr<TextureDataControlFileJPG> reader;
        State state = State::Queued;
        Picture picture;
        std::size_t bytes = 0;
    };

    void work();

    static PicturePrefetch* sActive;
    PicturePrefetch* mPrevious;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::map<std::string, std::shared_ptr<Item>> mItems; // by full path
    std::deque<std::string> mQueue;
    std::size_t mHeldBytes = 0;
    std::size_t mBudgetBytes;
    bool mStopping = false;
    Statistics mStatistics;
    std::vector<std::thread> mWorkers;
};

} // namespace Kit::OpenGL
