#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace Kit::Utils {

// One log channel: an output stream that writes to standard output, starts each
// line with the channel's prefix and flushes at every line end, so that a crash
// loses no finished line. A muted channel has no stream buffer and drops what is
// written to it.
class CoutLikeStream : public std::ostream
{
public:
    explicit CoutLikeStream(std::string prefix);
    ~CoutLikeStream() override;

    CoutLikeStream(const CoutLikeStream&) = delete;
    CoutLikeStream& operator=(const CoutLikeStream&) = delete;

    void mute();
    void unmute();
    bool isMuted() const { return rdbuf() == nullptr; }

private:
    class PrefixBuffer : public std::streambuf
    {
    public:
        explicit PrefixBuffer(std::string prefix) : mPrefix(std::move(prefix)) {}

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        void put(char c, std::streambuf* sink);

        std::string mPrefix;
        bool mAtLineStart = true;
    };

    PrefixBuffer mBuffer;
};

} // namespace Kit::Utils
