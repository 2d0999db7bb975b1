// Writes every model of the game into <data folder>/Geometry/.
// Usage: modelgen <data folder>
#include "Models.h"

#include <filesystem>
#include <functional>
#include <iostream>

namespace {
// One output model: the file stem and a callable that builds its mesh.
struct Model {
    const char* name;
    std::function<Mesh()> build;
};
}

int main(int argc, char** argv)
{
    // A missing data folder prints usage and exits with 2, kept apart from the 1 used for write
    // failures.
    if (argc < 2) {
        std::cerr << "usage: modelgen <data folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Geometry";
    // Builders that need an argument, such as detail level or segment count, are wrapped in
    // lambdas, so one builder can yield several named files.
    const Model models[] = {
        {"Quad", Models::quad},
        {"spaceship_perspektivisch", Models::ship},
        {"ship_turbine", Models::shipTurbine},
        {"Wormhole", Models::wormhole},
        {"coordinates", Models::coordinates},
        {"colorcontainer", Models::colorContainer},
        {"colorcontainercap", Models::colorContainerCap},
        {"sphere_low", Models::shieldSphere},
        {"arrow2", Models::arrow},
        {"Blocker", Models::blocker},
        {"colorpickup", Models::colorPickup},
        {"lsditem", Models::lsdItem},
        {"Rocket", Models::rocket},
        {"shield_powerUp", Models::shieldPowerUp},
        {"comboitem", Models::comboItem},
        {"Asteroid5Low", [] { return Models::asteroid5(2); }},
        {"Asteroid5Medium", [] { return Models::asteroid5(3); }},
        {"Asteroid5High", [] { return Models::asteroid5(4); }},
        {"Asteroid6Low", [] { return Models::asteroid6(2); }},
        {"Asteroid6Medium", [] { return Models::asteroid6(3); }},
        {"Asteroid6High", [] { return Models::asteroid6(4); }},
        {"StargateLow", [] { return Models::stargate(24); }},
        {"StargateMedium", [] { return Models::stargate(64); }},
        {"life", Models::life},
        {"void", Models::voidTrigger},
        {"coin", Models::coin},
        {"rainbow", Models::rainbow},
        {"Asteroid_worst", Models::asteroidWorst},
        {"Ring", Models::comboRing},
        {"Add", Models::comboPlus},
        {"Eq", Models::comboEquals},
        {"Box", Models::comboBox},
    };
    bool ok = true;
    for (const Model& model : models) {
        const Mesh mesh = model.build();
        const std::string name = model.name;
        // The write sits left of && so it runs for every model even after an earlier failure; ok
        // ends false if any write failed.
        ok = mesh.writeObj((folder / (name + ".obj")).string(),
                           name + ".obj, made by tools/modelgen; " + std::to_string(mesh.triangleCount()) + " triangles") && ok;
        // The game writes tangents beside a model once and never compares them with it
        // again, so a rewritten model must not keep its old tangent file.
        std::error_code ignored;
        // The error_code overload does not throw, so a missing tangent file is not an error.
        std::filesystem::remove(folder / (name + "Tangents.atb"), ignored);
    }
    // Returns 0 when every model was written and 1 otherwise.
    return ok ? 0 : 1;
}
