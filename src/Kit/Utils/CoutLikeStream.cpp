/*
 * Sends a channel's characters, under one mutex, straight into the buffer std::cout currently
 * uses. The prefix goes before each line's first character, and the sink is synced after each
 * newline. PrefixBuffer stores no characters itself, so every write reaches overflow or xsputn.
 * Unmute reattaches the buffer and clears the error state left by writing while muted.
 */
#include "Kit/Utils/CoutLikeStream.h"

#include <iostream>

namespace Kit::Utils {

namespace {
// Channels are written from the main thread and from worker threads; one lock
// keeps their characters from interleaving inside the shared sink.
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

CoutLikeStream::CoutLikeStream(std::string prefix)
    : std::ostream(nullptr), mBuffer(std::move(prefix))
{
    rdbuf(&mBuffer);
}

CoutLikeStream::~CoutLikeStream()
{
    rdbuf(nullptr);
}

void CoutLikeStream::mute()
{
    flush();
    rdbuf(nullptr);
}

void CoutLikeStream::unmute()
{
    rdbuf(&mBuffer);
    clear();
}

void CoutLikeStream::PrefixBuffer::put(char c, std::streambuf* sink)
{
    // The prefix waits for the next character, so a message ending in a newline leaves no prefix
    // behind.
    if (mAtLineStart) {
        sink->sputn(mPrefix.data(), static_cast<std::streamsize>(mPrefix.size()));
        mAtLineStart = false;
    }
    sink->sputc(c);
    if (c == '\n') {
        mAtLineStart = true;
        sink->pubsync();
    }
}

CoutLikeStream::PrefixBuffer::int_type CoutLikeStream::PrefixBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    std::lock_guard lock(sinkMutex());
    std::streambuf* sink = std::cout.rdbuf();
    // With no sink the character counts as written, so the channel never enters a failed state.
    if (sink == nullptr)
        return ch;
    put(traits_type::to_char_type(ch), sink);
    return ch;
}

std::streamsize CoutLikeStream::PrefixBuffer::xsputn(const char* s, std::streamsize n)
{
    std::lock_guard lock(sinkMutex());
    std::streambuf* sink = std::cout.rdbuf();
    if (sink == nullptr)
        return n;
    for (std::streamsize i = 0; i < n; ++i)
        put(s[i], sink);
    return n;
}

int CoutLikeStream::PrefixBuffer::sync()
{
    std::lock_guard lock(sinkMutex());
    if (std::streambuf* sink = std::cout.rdbuf())
        sink->pubsync();
    return 0;
}

} // namespace Kit::Utils
