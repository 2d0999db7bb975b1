#pragma once

// Registers the game's persistent options with their defaults and option lists, and
// forces the two values that every start resets (PLAYER_NavigationSpeed 10,
// CHEATS_NOCLIP off). The display settings "Resolution" and GFX_FULLSCREEN are
// registered by the main window, not here.
void registerSettingsTable();
