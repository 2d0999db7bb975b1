#pragma once

#include <atomic>

// The state of one key or button, shared by the keyboard and the mouse:
// released, just pressed (for exactly one frame), held, or tapped: pressed
// and released again before the frame that would have seen it. A tap reads
// as just pressed for that one frame and becomes released at the next ageing
// step, so a quick press between two slow frames is never lost.
//
// Each state is a single atomic: the window's callbacks and the Wii remote's
// polling thread write it while the main thread ages it.
namespace PressState {

constexpr unsigned RELEASED = 0;
constexpr unsigned JUST_PRESSED = 1;
constexpr unsigned HELD = 2;
constexpr unsigned TAPPED = 3;

inline void press(std::atomic<unsigned>& state)
{
    state.store(JUST_PRESSED);
}

// A key still waiting to be seen is kept for its frame; any other goes up.
inline void release(std::atomic<unsigned>& state)
{
    unsigned now = state.load();
    while (!state.compare_exchange_weak(now, now == JUST_PRESSED ? TAPPED : RELEASED)) {
    }
}

// The step at the end of a frame: just pressed becomes held, tapped becomes
// released. Each change is made only from the state it expects, so a press or
// release another thread writes meanwhile wins.
inline void age(std::atomic<unsigned>& state)
{
    unsigned now = state.load();
    if (now == JUST_PRESSED)
        state.compare_exchange_strong(now, HELD);
    else if (now == TAPPED)
        state.compare_exchange_strong(now, RELEASED);
}

inline bool isPressed(unsigned state) { return state != RELEASED; }
inline bool isJustPressed(unsigned state) { return state == JUST_PRESSED || state == TAPPED; }
inline bool isReleased(unsigned state) { return state == RELEASED; }

} // namespace PressState
