#pragma once

// The whole program: command line, waiting for an earlier instance, the
// window and its main loop, and the restart that applies changed options.
// Returns the process's exit code: 0 after a quit (also one asked for by
// SIGTERM, SIGHUP or SIGINT) or a restart, 1 when no window could be opened.
// When the display goes away under the game, the process writes its files and
// ends with status 1 from within the window system (see DisplayLoss).
int torunaMain(int argc, char** argv);
