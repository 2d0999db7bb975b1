#pragma once

#include "Kit/Utils/CoutLikeStream.h"

namespace Kit::Utils {

// The four log channels on standard output. Debug, message and warning can be
// muted (the program mutes them unless it runs with "-debug"); the error
// channel is never muted.
CoutLikeStream& debug();   // "Debug:   "
CoutLikeStream& message(); // "Message: "
CoutLikeStream& warning(); // "Warning: "
CoutLikeStream& error();   // "Error:   "

// Mutes (true) or opens (false) the debug, message and warning channels.
void muteChannels(bool muted);

} // namespace Kit::Utils
