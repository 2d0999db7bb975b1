#pragma once

#include <string>

// How the C library's allocator keeps the memory the game frees. Loading makes
// many big short-lived blocks (decoded pictures, the software renderer's copies
// of textures and buffers, the shader compiler's work); by default the
// allocator raises its threshold for mapping a block on its own after the first
// such block is freed, so later ones come from the heap and stay resident after
// they are freed, scattered between live blocks. configure() keeps the
// threshold fixed; release() hands free pages inside the heaps back to the
// system after a loading step.
class HeapPolicy
{
public:
    // Blocks of kMapThreshold bytes and more are mapped on their own and
    // unmapped when freed; free memory above kTrimThreshold at the top of a
    // heap goes back at once; at most kArenas heaps for all threads. Call first
    // thing in the entry point, before other threads start.
    static constexpr int kMapThreshold = 128 * 1024;
    static constexpr int kTrimThreshold = 4 * 1024 * 1024;
    static constexpr int kArenas = 2;
    static void configure();

    // Gives free pages of every heap back to the system. With "-debug" it logs
    //   "Memory: <after> freed <n> MB, resident <m> MB"
    // and returns the megabytes that went back (0 when none did or the
    // resident memory cannot be read).
    static double release(const std::string& after);

    // Called once a frame: every kPeriodSeconds it hands free pages back
    // without a log line, so that what a run builds and drops as it goes
    // (chunks of track, the software renderer's work) does not pile up
    // between two state changes.
    static constexpr double kPeriodSeconds = 5.0;
    static void tick();
};
