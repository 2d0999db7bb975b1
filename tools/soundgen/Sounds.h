/*
 * Declares one generator per game sound effect, each returning that effect's samples as a vector
 * of floats. The soundgen main program calls every one of them once and writes each result to its
 * own mono 16-bit WAV file.
 */
#pragma once
#include <vector>

// The game's sound effects as mono samples at Dsp::kRate. Loops join end to start.
namespace Sounds {
std::vector<float> rocketLaunch();
std::vector<float> rocketLoop();
std::vector<float> shieldLoop();
std::vector<float> comboPickup();
std::vector<float> comboStart();
std::vector<float> comboComplete();
std::vector<float> comboFail();
std::vector<float> engineShepard();

std::vector<float> pickupColor();
std::vector<float> pickupBlack();
std::vector<float> pickupRocket();
std::vector<float> pickupShield();
std::vector<float> pickupLife();
std::vector<float> pickupCoin();
std::vector<float> pickupRainbow();
std::vector<float> crash();
std::vector<float> shieldHit();
std::vector<float> explosion();
std::vector<float> speedUp();
std::vector<float> speedDown();
std::vector<float> levelUp();
std::vector<float> wormhole();
}
