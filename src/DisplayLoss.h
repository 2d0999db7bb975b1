#pragma once

// The end of the game when its X server goes away under it (a logout that ends
// the session does this). Xlib reports the lost connection, from within
// whatever window-system or OpenGL call met it, to a handler that must not
// return. This one logs a line, runs what the game keeps at every end (its
// files, the wait for a score on its way) and ends the process with
// kExitStatus. Nothing else runs: not the window's end, which would talk to
// the display, nor the static destructors.
class DisplayLoss
{
public:
    static constexpr int kExitStatus = 1;

    // From now on the loss of the display runs keepFiles once (on the thread that
    // met it, the main thread), then ends the process.
    static void install(void (*keepFiles)());
};
