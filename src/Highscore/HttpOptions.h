#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

// How an HTTP request of the highscore client may behave.
struct HttpOptions
{
    // Time to reach the server (name look-up included), and for the whole request.
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    // Longest reply body taken; a longer one fails the request.
    std::size_t replyLimit = 64 * 1024;
    // When given and set, the request ends at once as failed.
    const std::atomic<bool>* cancel = nullptr;
};
