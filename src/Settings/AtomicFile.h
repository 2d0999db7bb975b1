#pragma once

#include <string>
#include <string_view>

// Replaces a file as a whole: the content goes into a new file beside it, which is
// flushed to the disk and then renamed over the old one. On any failure the old file
// stays as it was and no temporary file is left; the answer is false and errno
// holds the system's reason.
//
// A symbolic link is followed: its target is replaced and the link stays. An existing
// file that this process may not write (its owner made it read-only) is left alone
// (false), and the new file takes over the old one's permission bits.
class AtomicFile
{
public:
    AtomicFile() = delete;

    static bool write(const std::string& path, std::string_view content);

    // Removes the temporary files of `path` that writers which no longer run (killed
    // in the middle of a write) left behind. Files of a writer that still runs stay.
    static void removeLeftovers(const std::string& path);
};
