#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Chunk;
class GeneratorTrack;
class Track;

using GeneratorTrackList = std::vector<std::unique_ptr<GeneratorTrack>>;

// The generator-side description of one track: control points, lane count,
// which of its lanes continue into which lanes of other generator tracks, and
// the Track made from it once the chunk's tracks are built.
class GeneratorTrack
{
public:
    struct ControlPoint
    {
        glm::vec3 position;
        // Need not be of unit length.
        glm::vec3 up;
    };

    // Lanes fromLane, fromLane + 1, ... of this track continue into lanes
    // toLane, toLane + 1, ... of target.
    struct Successor
    {
        GeneratorTrack* target;
        std::int32_t fromLane;
        std::int32_t toLane;
    };

    GeneratorTrack(std::uint32_t laneCount, std::int32_t type) : mLaneCount(laneCount), mType(type) {}

    static std::unique_ptr<GeneratorTrack> create(std::uint32_t laneCount, std::int32_t type)
    {
        return std::make_unique<GeneratorTrack>(laneCount, type);
    }

    // Creates the chunk's Track for this description (once; later calls return it).
    Track* generate(Chunk& chunk, std::int32_t level, bool isConnector);

    // Joins the exit of this track to the entry of other (same chunk) with a
    // connector track, so that lane fromLane here meets lane toLane there.
    void connect(Chunk& chunk, GeneratorTrack* other, std::uint32_t fromLane, std::uint32_t toLane,
                 std::int32_t level);

    // Called on the previous chunk's last generator track: joins its exit, which is
    // the origin of chunk's coordinates, to other, the entry of chunk's first subchunk.
    void connectOverBorders(Chunk& chunk, GeneratorTrack* other);

    // A stand-in for a track that was not made by the generator (the scene's start
    // track, a track set by a script): its last frames, relative to its end, as the
    // last three control points. Null for a track without frames.
    static std::unique_ptr<GeneratorTrack> describeEnd(Track& track);

    // Drops control points that lie on their predecessor and makes sure two distinct
    // points are left; returns false (and warns) when it had to change anything.
    bool removeCoincidentPoints();

    // The spline values for Chunk::createTrack: position and up of every point.
    std::vector<float> splineValues() const;

    std::vector<ControlPoint> mControlPoints;
    std::uint32_t mLaneCount;
    std::vector<Successor> mSuccessors;
    std::int32_t mType;
    float mHelixSize = 0.0f;
    Track* mTrack = nullptr;
};
