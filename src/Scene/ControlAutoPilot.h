#pragma once

#include <cstddef>
#include <memory>

class SceneGame;

// Steers the ship in a demo run. About once per second it presses SPACE and
// possibly LEFT or RIGHT on a keyboard of its own, chosen from three probes
// for blockers ahead (left lane, right lane, own lane) and a random draw, and
// runs the keyboard control once with that keyboard, without a second forward
// step, whatever control the setting PLAYER_Controller names (the game flies
// a demo run with the keyboard control). In between, the game's ordinary
// sub-steps drive the control.
class ControlAutoPilot
{
public:
    // What a probe answers when no blocker lies within its range.
    static constexpr int kNoBlocker = 1337;
    // A probe result above this is a free lane.
    static constexpr int kFreeLane = 30;
    // The scene's control slot of the keyboard control.
    static constexpr std::size_t kKeyboardControl = 0;

    static ControlAutoPilot* Instance();
    // Ends the process-wide autopilot (when the game state goes away).
    static void dispose();

    // Once per frame of a demo run, before the frame's own movement.
    void update(float dt, const std::shared_ptr<SceneGame>& scene);

    // Seconds since the last decision.
    static float timeWentBy;
};

// How far ahead the next blocker lies on the lane left of the ship (left),
// right of it (right; left wins when both are set) or the ship's own lane
// (neither): the index 0 to 9 of the first of ten probe points, 5 units apart
// along the lane chain, at which a probe of the ship's size touches a blocker,
// or ControlAutoPilot::kNoBlocker. A side without a lane probes the ship's own
// lane.
int blockerCloseby(const std::shared_ptr<SceneGame>& scene, bool left, bool right);
