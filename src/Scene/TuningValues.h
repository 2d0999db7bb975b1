#pragma once

// The tuning values of the forward motion, read by the player controls on
// every movement step: the ship's acceleration and the drain rate of the
// colour bars (a constant part and a part per natural logarithm of the
// speed). Process-wide; the game state sets them from the settings or, for a
// balancing run, at random.
extern float playerAcceleration;
extern float laneFadeoutConst;
extern float laneFadeoutPerSpeed;

// Copies PLAYER_Acceleration, PLAYER_LaneFadeoutConst and
// PLAYER_LaneFadeoutPerSpeed into the three tuning values.
void loadTuningValuesFromSettings();
