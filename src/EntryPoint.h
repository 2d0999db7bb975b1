#pragma once

// The whole program: command line, waiting for an earlier instance, the
// window and its main loop, and the restart that applies changed options.
// Returns the process's exit code: 0 after a quit or a restart, 1 when no
// window could be opened.
int torunaMain(int argc, char** argv);
