#pragma once
#include "LoopBuffer.h"

// Effects for a loop: each runs over the loop twice and keeps the second turn, so its
// echoes from the end of the loop sound again at its start and nothing jumps at the join.
namespace Effects {
// Ping-pong echo with the given delay and feedback.
void echo(LoopBuffer& buffer, double seconds, float feedback, float wet);
// A small hall: parallel damped combs and serial all-passes per channel.
void reverb(LoopBuffer& buffer, float roomSize, float wet);
// Gentle saturation and scaling to the given peak.
void master(LoopBuffer& buffer, float peak);
}
