#pragma once

#include <string>

class Track;

// How the course gets its content: the entity generator names a polyline
// sample, a lane and a type code, and a lane entity of the code's type is
// placed there and handed to the track's chunk. Background asteroids and
// stargates get their random size, tilt, offset and spin from rand(), in a
// fixed order, so a seed reproduces the layout.
class EntityPlacement
{
public:
    // The registered type name that a type code places ("Blocker" for codes
    // without an entry of their own).
    static std::string typeNameForCode(unsigned int typeCode);

    // The number of rand() draws a placement of the code makes.
    static int drawsForCode(unsigned int typeCode);

    // Places one entity on the track; value is accepted and ignored. A sample
    // or lane that does not exist, or a type that is not registered, is
    // reported and places nothing.
    static void place(Track* track, int sampleIndex, unsigned int lane, float value, unsigned int typeCode);
};
