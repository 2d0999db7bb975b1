#pragma once

// How the game meets the signals that a desktop, a terminal or a pipe send it.
//
// SIGTERM, SIGHUP and SIGINT ask the game to quit: the handler only notes the
// signal, and the main loop, which looks once a frame, ends the game as the
// menu's Quit does, so every file is written as at any quit. The end of a
// desktop session sends SIGTERM and SIGHUP one after the other: once a quit is
// under way they change nothing. A second SIGINT (Ctrl+C pressed again in a
// terminal) ends the game at once. SIGHUP and SIGINT stay ignored when the game
// was started with them ignored (under `nohup`, as a shell's background job).
//
// SIGPIPE is ignored: output into a pipe whose reader has gone
// (`toruna -debug | head`) is lost, and the game goes on.
class ProcessSignals
{
public:
    // Ignores SIGPIPE from now on.
    static void ignoreBrokenPipes();

    // Catches SIGTERM, SIGHUP and SIGINT from now on; SIGHUP and SIGINT only
    // where they are not ignored already.
    static void catchQuitSignals();

    // The first of those signals caught; 0 while none came.
    static int quitSignal();

    // "SIGTERM", "SIGHUP", "SIGINT" (any other: "a signal"), for the log.
    static const char* name(int signal);
};
