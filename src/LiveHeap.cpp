/*
 * Reports the live heap size from the AddressSanitizer runtime when the build has the sanitizer,
 * found by either compiler's test, and nothing in other builds.
 */
#include "LiveHeap.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORUNA_LIVE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORUNA_LIVE_HEAP 1
#endif
#endif

#ifdef TORUNA_LIVE_HEAP
// From the sanitizer runtime (<sanitizer/allocator_interface.h>, which not
// every compiler installs).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::optional<std::size_t> LiveHeap::bytes()
{
#ifdef TORUNA_LIVE_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return std::nullopt;
#endif
}

#undef TORUNA_LIVE_HEAP
