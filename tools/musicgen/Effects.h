#pragma once
#include "LoopBuffer.h"

// Effects for a loop: each runs over the loop twice and keeps the second turn, so its
// echoes from the end of the loop sound again at its start and nothing jumps at the join.
namespace Effects {
// Ping-pong echo with the given delay and feedback.
void echo(LoopBuffer& buffer, double seconds, float feedback, float wet);
// A small hall: parallel damped combs and serial all-passes per channel.
void reverb(LoopBuffer& buffer, float roomSize, float wet);
// A DC-blocking high-pass (one pole, corner at the given frequency): takes away the
// offset that pulse waves and slow swells leave, so the loop has no click when its
// stream starts, pauses or restarts.
void removeDc(LoopBuffer& buffer, float cornerHz);
// Gentle saturation and scaling to the given peak.
void master(LoopBuffer& buffer, float peak);
}
