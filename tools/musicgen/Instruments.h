#pragma once
#include "LoopBuffer.h"

#include <cstdint>

// The band: each call renders one note (MIDI number) into a loop buffer, starting at a
// frame and lasting `seconds` (plus its release). `pan` runs from -1 (left) to 1 (right).
namespace Instruments {
void pad(LoopBuffer& out, std::size_t start, double seconds, int note, float gain);
void bass(LoopBuffer& out, std::size_t start, double seconds, int note, float gain);
void pluck(LoopBuffer& out, std::size_t start, double seconds, int note, float gain, float pan);
void lead(LoopBuffer& out, std::size_t start, double seconds, int note, float gain);
void bell(LoopBuffer& out, std::size_t start, int note, float gain, float pan);
void kick(LoopBuffer& out, std::size_t start, float gain);
void snare(LoopBuffer& out, std::size_t start, float gain, std::uint64_t seed);
void hat(LoopBuffer& out, std::size_t start, float gain, bool open, std::uint64_t seed);
}
