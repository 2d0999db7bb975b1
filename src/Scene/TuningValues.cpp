/*
 * Holds the tuning values' defaults and overwrites them from the float settings store when asked.
 */
#include "Scene/TuningValues.h"

#include "Settings/Settings.h"

float playerAcceleration = 3.0f;
float laneFadeoutConst = 0.015f;
float laneFadeoutPerSpeed = 0.001f;

void loadTuningValuesFromSettings()
{
    auto settings = Settings<float>::the();
    playerAcceleration = settings->get("PLAYER_Acceleration");
    laneFadeoutConst = settings->get("PLAYER_LaneFadeoutConst");
    laneFadeoutPerSpeed = settings->get("PLAYER_LaneFadeoutPerSpeed");
}
