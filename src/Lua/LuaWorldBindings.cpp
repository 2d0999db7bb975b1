/*
 * Registers the world model's script classes with the Bind layer. The calls that take a track or a
 * lane number go through free functions that check their arguments first. Each check throws
 * Bind::ScriptError, prefixed with the operation's name, before the Chunk or Track is touched, so
 * a bad script call fails as a script error. Methods that need no check are bound straight to the
 * member functions, and Vec3 exposes its three components as properties.
 */
#include "Lua/LuaWorldBindings.h"

#include "Lua/Bind/Class.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <string>

namespace {

std::string laneText(unsigned int lane, const Track& track)
{
    return "lane " + std::to_string(lane) + " does not exist (the track has " +
           std::to_string(track.getLanes().size()) + " lanes)";
}

// Accepts lane numbers from 0 to one below the track's lane count. The signed 64-bit parameter
// means a negative int from setSuccessor is caught here rather than wrapping to a huge unsigned
// value. For a track with 3 lanes, lane 3 throws "...: lane 3 does not exist (the track has 3
// lanes)".
void requireLane(const char* operation, const Track& track, long long lane)
{
    if (lane < 0 || static_cast<unsigned long long>(lane) >= track.getLanes().size())
        throw Bind::ScriptError(std::string(operation) + ": " +
                                laneText(static_cast<unsigned int>(lane), track));
}

void setLastTrack(Chunk& chunk, Track* track)
{
    // The next chunk starts where this track ends and joins to it, so it must
    // be one of this chunk's own tracks: a track of another chunk would be
    // left dangling when that chunk is dropped.
    if (!track)
        throw Bind::ScriptError("Chunk::setLastTrack: the last track can not be nil");
    // Both tests must pass: the track must name this chunk as its owner and must also be listed
    // among the chunk's tracks.
    if (track->getChunk() != &chunk ||
        std::find(chunk.getTracks().begin(), chunk.getTracks().end(), track) == chunk.getTracks().end())
        throw Bind::ScriptError("Chunk::setLastTrack: the track does not belong to this chunk");
    chunk.setLastTrack(track);
}

void setSuccessor(Track& track, Track* next, int fromLane, int toLane)
{
    if (!next)
        throw Bind::ScriptError("Track::setSuccessor: the next track can not be nil");
    // Each lane is checked against its own track: fromLane on this track and toLane on the next
    // one, so the two tracks may have different lane counts.
    requireLane("Track::setSuccessor", track, fromLane);
    requireLane("Track::setSuccessor", *next, toLane);
    track.setSuccessorWithColorOverride(next, fromLane, toLane);
}

void addEntity(Track& track, int sample, unsigned int lane, float value, unsigned int typeCode)
{
    requireLane("Track::addEntity", track, lane);
    // A sample outside the track places nothing (reported by the track).
    track.addEntity(sample, lane, value, typeCode);
}

unsigned int getColor(const Track& track, unsigned int lane)
{
    requireLane("Track::getColor", track, lane);
    return track.getColor(lane);
}

} // namespace

void LuaWorldBindings::wrapClasses()
{
    // Each class is registered under the name scripts use. The chained calls add the members
    // scripts may call, with the checked free functions above standing in for the Chunk and Track
    // members they guard.
    Bind::Class<Chunk>("Chunk")
        .method("createTrack", &Chunk::createTrack)
        .method("getLastTrack", &Chunk::getLinkedTrack)
        .method("setLastTrack", &setLastTrack)
        .method("getId", &Chunk::getId)
        .method("addEntity", &Chunk::addEntity);

    Bind::Class<Track>("Track")
        .method("setSuccessor", &setSuccessor)
        .method("addEntity", &addEntity)
        .method("getColor", &getColor)
        .method("getSample", &Track::getSample)
        .method("getPolylineResolution", &Track::getPolylineResolution)
        .method("getType", &Track::getType)
        .method("getLevel", &Track::getLevel);

    Bind::Class<glm::vec3>("Vec3")
        .property("x", &glm::vec3::x)
        .property("y", &glm::vec3::y)
        .property("z", &glm::vec3::z);

    Bind::Class<Entity>("Entity").method("getEntityType", &Entity::getEntityType);

    Bind::Class<EntityType>("EntityType")
        .method("getColor", &EntityType::getColor)
        .method("setUniformScale", &EntityType::setUniformScale);

    Bind::Class<Lane>("Lane").method("getTrack", &Lane::getTrack);
}
