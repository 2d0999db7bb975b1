#pragma once

class EntityLane;

// The mover of every lane entity: counts its timer down, accelerates it up to
// its speed cap and carries it along its lane and on to the successor lanes.
class ControlEntity
{
public:
    // One step of seconds; an entity without a lane stays where it is. A step
    // passes at most 1000 successor lanes (a cycle of very short lanes would
    // otherwise never end it) and then rests at the end of the lane reached.
    static void update(float seconds, EntityLane* entity);
};
