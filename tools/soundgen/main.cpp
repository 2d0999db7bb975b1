// Writes every sound effect of the game into <data folder>/Audio/ as 16-bit mono WAV.
// Usage: soundgen <data folder>
#include "Dsp.h"
#include "Sounds.h"
#include "WavFile.h"

#include <filesystem>
#include <functional>
#include <iostream>

int main(int argc, char** argv)
{
    // A missing folder argument exits with 2, distinct from the 1 used when a write fails.
    if (argc < 2) {
        std::cerr << "usage: soundgen <data folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Audio";
    using namespace Sounds;
    // Pairs each output file name with its generator; std::function lets the loop call all the
    // free functions the same way.
    const std::pair<const char*, std::function<std::vector<float>()>> sounds[] = {
        {"RocketLaunch.wav", rocketLaunch},   {"RocketLoop.wav", rocketLoop},
        {"ShieldLoop.wav", shieldLoop},       {"ComboPickup.wav", comboPickup},
        {"ComboStart.wav", comboStart},       {"ComboComplete.wav", comboComplete},
        {"ComboFail.wav", comboFail},         {"EngineShepard.wav", engineShepard},
        {"PickupColor.wav", pickupColor},     {"PickupBlack.wav", pickupBlack},
        {"PickupRocket.wav", pickupRocket},   {"PickupShield.wav", pickupShield},
        {"PickupLife.wav", pickupLife},       {"PickupCoin.wav", pickupCoin},
        {"PickupRainbow.wav", pickupRainbow}, {"Crash.wav", crash},
        {"ShieldHit.wav", shieldHit},         {"Explosion.wav", explosion},
        {"SpeedUp.wav", speedUp},             {"SpeedDown.wav", speedDown},
        {"LevelUp.wav", levelUp},             {"Wormhole.wav", wormhole},
    };
    bool ok = true;
    // The write comes before the "&& ok", so every file is still attempted after an earlier
    // failure. Putting ok first would short-circuit and skip the rest.
    for (const auto& [name, make] : sounds) ok = WavFile::write((folder / name).string(), make(), 1, Dsp::kRate) && ok;
    // Exits with 0 only when every file was written.
    return ok ? 0 : 1;
}
