#include "Highscore/HighscoreUrl.h"

#include "Highscore/HighscoreService.h"
#include "Kit/Utils/Log.h"
#include "Settings/UserFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLongestLine = 4096;

struct State
{
    std::mutex mutex;
    std::string url;
    bool defaultTaken = false;
};

State& state()
{
    static State sState;
    return sState;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What the per-user file holds for the base URL.
struct UrlFile
{
    enum class Kind
    {
        Missing,    // no file (or one that cannot be opened): the default counts
        NotAFile,   // a FIFO, a device, a folder ...: never read
        Read,
    };
    Kind kind = Kind::Missing;
    std::string start; // the first bytes, at most kLongestLine + 1
};

// Reads the start of the file without ever waiting: a FIFO (or a device) put in
// its place would block the main thread in open() or read(), so only a regular
// file is read; it is opened without waiting and checked again once open.
UrlFile readUrlFile(const std::string& path)
{
    UrlFile file;
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return file;
    if (!S_ISREG(status.st_mode)) {
        file.kind = UrlFile::Kind::NotAFile;
        return file;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        file.kind = UrlFile::Kind::NotAFile;
        return file;
    }
    file.kind = UrlFile::Kind::Read;
    std::string text(kLongestLine + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(descriptor, text.data() + got, text.size() - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(descriptor);
    text.resize(got);
    file.start = std::move(text);
    return file;
}

} // namespace

namespace {

// The default of the service file, when it is a URL the client may use.
std::string defaultUrl()
{
    const std::string& configured = HighscoreService::config().url;
    if (configured.empty())
        return {};
    if (auto url = HighscoreUrl::accept(configured))
        return *url;
    Kit::Utils::error() << "getHighscoreURL: the service file names no http or https URL" << std::endl;
    return {};
}

} // namespace

std::string getHighscoreURL()
{
    return HighscoreUrl::resolve();
}

std::optional<std::string> HighscoreUrl::accept(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string url = line.substr(first, line.find_last_not_of(" \t\r\n\v\f") - first + 1);
    if (url.size() > kLongestLine)
        return std::nullopt;
    const bool inner = std::all_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f;
    });
    for (const std::string scheme : {"http://", "https://"}) {
        if (inner && startsWithIgnoringCase(url, scheme) && url.size() > scheme.size() && url[scheme.size()] != '/')
            return url;
    }
    return std::nullopt;
}

std::string HighscoreUrl::forLog(const std::string& url)
{
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const auto start = scheme + 3;
    const auto end = url.find_first_of("/?#", start);
    const auto at = url.rfind('@', end == std::string::npos ? url.size() : end - 1);
    if (at == std::string::npos || at < start)
        return url;
    return url.substr(0, start) + "***" + url.substr(at);
}

std::string HighscoreUrl::resolve()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.defaultTaken) {
        const auto folder = UserFolder::path();
        const std::string path = folder ? *folder + "/highscore_url" : std::string();
        const UrlFile file = folder ? readUrlFile(path) : UrlFile{};
        if (file.kind == UrlFile::Kind::NotAFile) {
            Kit::Utils::error() << "getHighscoreURL: " << path
                                << " is not a file; no highscore request is made" << std::endl;
            s.url.clear();
        } else if (file.kind == UrlFile::Kind::Read) {
            // A URL is short: a first line longer than this is refused as a whole.
            const std::string line = file.start.substr(0, file.start.find('\n'));
            if (line.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
                s.url = defaultUrl();
            } else if (auto url = accept(line)) {
                s.url = *url;
            } else {
                Kit::Utils::error() << "getHighscoreURL: the first line of " << path
                                    << " is no http or https URL; no highscore request is made" << std::endl;
                s.url.clear();
            }
        } else {
            s.url = defaultUrl();
            s.defaultTaken = true;
        }
    }
    Kit::Utils::debug() << "WAAA: " << forLog(s.url) << std::endl;
    return s.url;
}

void HighscoreUrl::forget()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.url.clear();
    s.defaultTaken = false;
}
