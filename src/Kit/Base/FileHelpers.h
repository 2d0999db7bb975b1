#pragma once

#include <cstdint>
#include <string>

namespace Kit::Base::FileHelpers {

// The last modification time of a file in nanoseconds, 0 when it cannot be read.
// Two readings can be compared to see whether the file changed in between.
std::int64_t getFileModificationTime(const std::string& path);

// True when the path names an existing regular file.
bool fileExists(const std::string& path);

} // namespace Kit::Base::FileHelpers
