#pragma once
#include "Mesh.h"

// The game's models, one function per file in Geometry/. Model space: x right,
// y up, -z forward (the direction of flight).
namespace Models {
// The player's ship and its spare engine nozzle.
Mesh ship();
Mesh shipTurbine();

// Pickups and obstacles on the lanes.
Mesh colorPickup();
Mesh lsdItem();
Mesh shieldPowerUp();
Mesh comboItem();
Mesh life();
Mesh coin();
Mesh rainbow();
Mesh rocket();
Mesh arrow();
Mesh blocker();
Mesh voidTrigger();

// Scenery beside the track.
Mesh asteroid5(int levels);
Mesh asteroid6(int levels);
Mesh asteroidWorst();
Mesh stargate(int segments);
Mesh wormhole();

// Screen furniture: full-screen quad, debug axes, colour containers, shield, combo display.
Mesh quad();
Mesh coordinates();
Mesh colorContainer();
Mesh colorContainerCap();
Mesh shieldSphere();
Mesh comboRing();
Mesh comboPlus();
Mesh comboEquals();
Mesh comboBox();
}
