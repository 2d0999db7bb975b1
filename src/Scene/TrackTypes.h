#pragma once

// The shape code every generated track carries (Track::getType); the player,
// the controls, the combos, the lightning and the scripts read it.
namespace TrackTypes {

constexpr int Wormhole = -1;
constexpr int Straight = 0;
constexpr int Loop = 1;
constexpr int Helix = 2;
constexpr int Shuffle = 3;
constexpr int Spiral = 4;
constexpr int SplitLoop = 5;

} // namespace TrackTypes
