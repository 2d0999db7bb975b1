#pragma once
#include "Image.h"

#include <string>

// The game's pictures, one function per file in Texture/. Every picture that wraps
// on the models or lanes tiles without seams.
namespace Textures {
// Plain helpers.
Image white();
Image neutralNormals();
Image coordinates();

// Lanes, decals, background and overlays.
Image clouds();
Image colorClouds();
Image laneNormal();
Image laneColor();
Image warning();
Image chevrons(bool forward);
Image grid();

// Effects: shield, wormhole, lens flares and particle shapes.
Image shield();
Image wormhole();
Image flare();
Image flareGhost();
Image flareStar();
Image particleDisc();
Image particleDot();
Image particleStar(bool smiling);
Image particleTriangle();

// Items and screen furniture.
Image arrow();
Image blocker();
Image colorPickup();
Image lsdItem();
Image comboItem();
Image life();
Image coin();
Image rainbow();
Image colorContainer();
Image colorContainerCap();
Image rocketNormal();

// Rocks and the stargate. The palette index picks one of the Asteroid5 variants.
enum class RockPalette { Stone, Lava, Ice, Crystal, Sand, Dust, Plain };
Image asteroidDiffuse(std::uint64_t seed, RockPalette palette, int size);
Image asteroidNormal(std::uint64_t seed, int size);
Image stargateDiffuse();
Image stargateNormal();

Image ship();
// The splash shown while the game starts, drawn with the given TrueType font.
Image loadingScreen(const std::string& fontPath);
}
