#pragma once
#include <vector>

// A chord as MIDI notes (lowest first) and the bass note under it.
struct Chord {
    int bass;
    std::vector<int> notes;
};
