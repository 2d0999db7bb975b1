#pragma once

// Where each part of the ship finds its picture in ship.png, in texture coordinates
// (v = 0 at the bottom of the picture). Shared by the model and texture generators.
namespace ShipLayout {
struct Rect {
    float u0, v0, u1, v1;
};
// Hull: u runs around the hull (0 at the right flank, 0.25 on top, 0.75 below),
// v along it from the nose (v0) to the tail (v1).
constexpr Rect kHull{0.0f, 0.5f, 1.0f, 1.0f};
// Wings seen from above: u from the root to the tip, v from the trailing to the leading edge.
constexpr Rect kWing{0.0f, 0.0f, 0.5f, 0.5f};
// Engine pods: u around, v from front to nozzle.
constexpr Rect kPod{0.5f, 0.25f, 1.0f, 0.5f};
constexpr Rect kCanopy{0.5f, 0.0f, 0.75f, 0.25f};
constexpr Rect kFin{0.75f, 0.0f, 1.0f, 0.25f};
}
