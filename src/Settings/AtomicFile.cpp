#include "Settings/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, std::string_view content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    // Retries short writes and EINTR; a zero-byte write is reported as ENOSPC, so the caller still
    // finds a reason in errno.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    // Examples: a.txt gives ., /a gives /, and /x/y/a gives /x/y.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here does not undo the write.
void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a path ends at: a symbolic link is followed (also one whose target
// does not exist yet) so that the link stays and its target is written.
std::string followLinks(std::string path)
{
    // Stops after 40 hops and returns the path reached, so a loop of links cannot spin forever.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info{};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof(target) - 1);
        if (length <= 0)
            return path;
        const std::string next(target, static_cast<std::size_t>(length));
        // A relative target is resolved from the link's folder: /cfg/s.ini pointing to ../d/s.ini
        // becomes /cfg/../d/s.ini.
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

std::string temporaryPrefix(const std::string& path)
{
    return path + ".tmp.";
}

// The process number in a temporary name "<file>.tmp.<pid>.<counter>", or 0.
pid_t writerOf(std::string_view name, std::string_view prefix)
{
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    name.remove_prefix(prefix.size());
    const auto dot = name.find('.');
    if (dot == std::string_view::npos)
        return 0;
    pid_t pid = 0;
    // Example: s.ini.tmp.123.4 with the prefix s.ini.tmp. gives 123; a missing dot, non-digits or
    // a pid of 0 give 0.
    const auto [end, error] = std::from_chars(name.data(), name.data() + dot, pid);
    if (error != std::errc() || end != name.data() + dot || pid <= 0)
        return 0;
    return pid;
}

} // namespace

bool AtomicFile::write(const std::string& requestedPath, std::string_view content)
{
    static std::atomic<unsigned> sCounter{0};

    const std::string path = followLinks(requestedPath);
    // An existing file keeps its permission bits, and one that may not be
    // written (made read-only by its owner, say) is not replaced either.
    struct stat existing{};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;

    std::string temporary;
    int fd = -1;
    // O_EXCL never opens an existing file. Only a taken name is retried, with the counter
    // advanced, up to 100 times.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryPrefix(path) + std::to_string(::getpid()) + "." + std::to_string(sCounter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false; // every name was taken: errno says EEXIST

    // Only a regular file's permission bits are copied to the temporary.
    bool ok = !exists || !S_ISREG(existing.st_mode) || ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, content) && ::fsync(fd) == 0;
    // errno is saved before close and unlink can overwrite it, so the caller sees the first
    // failure.
    int reason = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(path);
        return true;
    }
    if (ok)
        reason = errno;
    ::unlink(temporary.c_str());
    errno = reason;
    return false;
}

void AtomicFile::removeLeftovers(const std::string& requestedPath)
{
    const std::string path = followLinks(requestedPath);
    const std::string folder = folderOf(path);
    // The prefix is matched against bare file names; for a path without a slash, npos plus one is
    // 0 and the whole prefix is kept.
    const std::string prefix = temporaryPrefix(path).substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = writerOf(entry->d_name, prefix);
        // This process's own names are skipped, since they may be writes still in progress.
        if (writer == 0 || writer == ::getpid())
            continue;
        // A file is removed only when its writer no longer exists; a process that exists but
        // cannot be signalled keeps its file.
        if (::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlink((folder + "/" + entry->d_name).c_str());
    }
    ::closedir(dir);
}
