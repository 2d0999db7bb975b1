// Writes every picture of the game into <data folder>/Texture/.
// Usage: texturegen <data folder> <font for the loading screen>
#include "Textures.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

namespace {
// Pairs an output file name with the function that builds the picture; make is called on a worker
// thread.
struct Picture {
    const char* name;
    std::function<Image()> make;
};
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: texturegen <data folder> <font.ttf>\n";
        return 2;
    }
    using namespace Textures;
    // Every picture is written into a Texture subfolder of the given data folder.
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Texture";
    const std::string font = argv[2];
    // Each name is the file the picture is saved as. Entries that need arguments wrap the call in
    // a lambda. The loading screen's lambda captures font by reference, which stays valid because
    // main joins every worker before it returns.
    const Picture pictures[] = {
        {"white.png", white},
        {"normals_neutral.png", neutralNormals},
        {"ship.png", ship},
        {"colorclouds.png", colorClouds},
        {"Clouds.png", clouds},
        {"LaneNormal.png", laneNormal},
        {"LaneColor.png", laneColor},
        {"Warning.png", warning},
        {"Backward.png", [] { return chevrons(false); }},
        {"Forward.png", [] { return chevrons(true); }},
        {"Grid.png", grid},
        {"Shield.png", shield},
        {"Wormhole.png", wormhole},
        {"flare.png", flare},
        {"flare2.png", flareGhost},
        {"flare3.png", flareStar},
        {"particle2.png", particleDisc},
        {"particle1.png", particleDot},
        {"particleStarSmileSoft.png", [] { return particleStar(true); }},
        {"particleStarSadSoft.png", [] { return particleStar(false); }},
        {"triangleShape.png", particleTriangle},
        {"loadingScreen.png", [&] { return loadingScreen(font); }},
        {"coordinates.png", coordinates},
        {"colorcontainer.png", colorContainer},
        {"colorcontainercap.png", colorContainerCap},
        {"arrow2.png", arrow},
        {"Blocker.png", blocker},
        {"colorpickup.png", colorPickup},
        {"lsditem.png", lsdItem},
        {"comboitem.png", comboItem},
        {"RocketNormal.png", rocketNormal},
        {"Asteroid5Diffuse.png", [] { return asteroidDiffuse(505, RockPalette::Stone, 512); }},
        {"Asteroid5Diffuse_lava.png", [] { return asteroidDiffuse(505, RockPalette::Lava, 512); }},
        {"Asteroid5Diffuse_ice.png", [] { return asteroidDiffuse(505, RockPalette::Ice, 512); }},
        {"Asteroid5Diffuse_crystal.png", [] { return asteroidDiffuse(505, RockPalette::Crystal, 512); }},
        {"Asteroid5Diffuse_sand.png", [] { return asteroidDiffuse(505, RockPalette::Sand, 512); }},
        {"Asteroid5Normal.png", [] { return asteroidNormal(505, 512); }},
        {"Asteroid6Diffuse.png", [] { return asteroidDiffuse(606, RockPalette::Dust, 512); }},
        {"Asteroid6Normal.png", [] { return asteroidNormal(606, 512); }},
        {"StargateDiffuse.png", stargateDiffuse},
        {"StargateNormal.png", stargateNormal},
        {"life.png", life},
        {"coin.png", coin},
        {"rainbow.png", rainbow},
        {"AsteroidDiffuse.png", [] { return asteroidDiffuse(99, RockPalette::Plain, 256); }},
    };
    // Pictures are independent: make them on all cores, each from its own seed.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when it cannot tell, so at least two workers are started.
    const unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < count; ++w)
        workers.emplace_back([&] {
            // Each worker takes the next index from the shared atomic counter until the list runs
            // out, so every picture is made exactly once and no two workers write the same file.
            for (std::size_t i = next++; i < std::size(pictures); i = next++)
                if (!pictures[i].make().savePng((folder / pictures[i].name).string(), 6)) ok = false;
        });
    for (auto& worker : workers) worker.join();
    // The exit code is 1 if any picture failed to save.
    return ok ? 0 : 1;
}
