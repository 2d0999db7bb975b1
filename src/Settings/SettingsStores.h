#pragma once

// Ends the five settings stores in the order Resolution, bool, int, unsigned int,
// float: each writes its file and writes nothing more at exit. The options page does
// this before the program restarts itself, so the new process finds complete files.
void endAllSettingsStores();

// Ends the five stores that were made without writing their files: a start that
// never opened its window changes none of them.
void discardAllSettingsStores();
