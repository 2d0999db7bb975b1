#pragma once
#include "LoopBuffer.h"

// The two pieces of music, each one seamless turn of its loop.
namespace Songs {
// In-game: A minor, 120 beats per minute, 48 bars (96 seconds).
LoopBuffer game();
// Main menu: calm, D major, 90 beats per minute, 24 bars (64 seconds).
LoopBuffer menu();
}
