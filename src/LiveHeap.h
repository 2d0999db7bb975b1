#pragma once

#include <cstddef>
#include <optional>

// The bytes the program holds allocated right now, as AddressSanitizer's
// allocator counts them: every block handed out and not yet freed, by the size
// asked for. Blocks freed but held back in the sanitizer's quarantine, the
// allocator's caches and memory the program maps itself do not count, so the
// figure moves with what the program keeps and not with timing or load, as
// the resident memory does. Builds without AddressSanitizer have no such count
// and answer nothing.
class LiveHeap
{
public:
    static std::optional<std::size_t> bytes();
};
