/*
 * Turns a generator's sample, lane and type code into a lane entity. It checks the indices and the
 * type's registration, takes the sample's frame shifted sideways by the lane offset, and gives
 * asteroids and stargates their random extras. It then registers the entity with its lane (except
 * code 10) and hands ownership to the track's chunk. Each rand() call has its own statement and
 * local in draw order, since argument evaluation order is unspecified, and drawsForCode must match
 * the calls made for a code.
 */
#include "World/EntityPlacement.h"

#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "World/Chunk.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Codes 40 to 45 are the six background asteroids, 46 is the stargate, and 10 is a blocker that is
// not registered with its lane.
constexpr unsigned int kFirstAsteroidCode = 40;
constexpr unsigned int kLastAsteroidCode = 45;
constexpr unsigned int kStargateCode = 46;
constexpr unsigned int kUnlistedBlockerCode = 10;

// A unit vector from three draws given as z, y, x (in draw order), each
// turned into -500 .. 499.
glm::vec3 axisFromDraws(int drawZ, int drawY, int drawX)
{
    // rand() is never negative, so draw % 1000 lies in 0..999; drawX 1700 gives x = 700 - 500 =
    // 200.
    const glm::vec3 v(static_cast<float>(drawX % 1000 - 500), static_cast<float>(drawY % 1000 - 500),
                      static_cast<float>(drawZ % 1000 - 500));
    // All three draws at 500 would give no direction; take the side axis then.
    if (v == glm::vec3(0.0f))
        return glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(v);
}

// 12 to 111.99 units to one side or the other.
float sideOffset(int sizeDraw, int signDraw)
{
    // sizeDraw 1234 and an odd signDraw 7 give (12 + 12.34) × (2 - 1) = +24.34; an even signDraw
    // makes the offset negative.
    return (12.0f + static_cast<float>(sizeDraw % 10000) / 100.0f) * static_cast<float>(2 * (signDraw % 2) - 1);
}

} // namespace

std::string EntityPlacement::typeNameForCode(unsigned int typeCode)
{
    switch (typeCode) {
    case 1: return "ItemRed";
    case 2: return "ItemOrange";
    case 3: return "ItemYellow";
    case 4: return "ItemGreen";
    case 5: return "ItemBlue";
    case 6: return "ItemPurple";
    case 7: return "ItemBlack";
    case 8: return "ItemRocket";
    case 9: return "ItemShield";
    case 11: return "ItemLife";
    case 12: return "DecalSpeedDown";
    case 13: return "ItemComboStarter";
    case 14: return "ItemCoin";
    case 15: return "DecalSpeedUp";
    case 17: return "Level";
    case 18: return "Wormhole";
    case 19: return "ItemRainbow";
    case 40: return "BackgroundAsteroid1";
    case 41: return "BackgroundAsteroid2";
    case 42: return "BackgroundAsteroid3";
    case 43: return "BackgroundAsteroid4";
    case 44: return "BackgroundAsteroid5";
    case 45: return "BackgroundAsteroid6";
    case 46: return "BackgroundStargate";
    default: return "Blocker";
    }
}

// Must equal the rand() calls place makes: 12 for an asteroid (d1 to d12), 2 for the stargate (d1,
// d2), none otherwise.
int EntityPlacement::drawsForCode(unsigned int typeCode)
{
    if (typeCode >= kFirstAsteroidCode && typeCode <= kLastAsteroidCode)
        return 12;
    return typeCode == kStargateCode ? 2 : 0;
}

void EntityPlacement::place(Track* track, int sampleIndex, unsigned int laneIndex, float /*value*/,
                            unsigned int typeCode)
{
    if (!track)
        return;
    // The sample must lie within the polyline resolution and within both the polyline and the
    // delta arrays, since place reads both by this index.
    if (sampleIndex < 0 || static_cast<unsigned int>(sampleIndex) >= track->getPolylineResolution() ||
        static_cast<std::size_t>(sampleIndex) >= track->getPolyline().size() ||
        static_cast<std::size_t>(sampleIndex) >= track->getDeltas().size()) {
        Kit::Utils::warning() << "Track::addEntity: sample " << sampleIndex << " does not exist (the track has "
                              << track->getPolyline().size() << " samples); nothing placed" << std::endl;
        return;
    }
    const auto& lanes = track->getLanes();
    if (laneIndex >= lanes.size()) {
        Kit::Utils::warning() << "Track::addEntity: lane " << laneIndex << " does not exist (the track has "
                              << lanes.size() << " lanes); nothing placed" << std::endl;
        return;
    }
    const std::string typeName = typeNameForCode(typeCode);
    std::shared_ptr<EntityType> type = Kit::Resource::NameManager<EntityType>::the()->query(typeName);
    if (!type) {
        Kit::Utils::error() << "Track::addEntity: entity type \"" << typeName << "\" is not registered; nothing placed"
                            << std::endl;
        return;
    }

    Lane* lane = lanes[laneIndex];
    glm::mat4 frame = track->getPolyline()[sampleIndex];
    // The lane's offset moves the frame along its side axis (column 0), so the entity stands on
    // its lane rather than on the track's centre line.
    frame[3] += lane->getOffset() * frame[0];
    // The entity starts on the lane at the track's delta for this sample.
    const float delta = track->getDeltas()[sampleIndex];

    std::unique_ptr<EntityLane> entity;
    if (typeCode >= kFirstAsteroidCode && typeCode <= kLastAsteroidCode) {
        const int d1 = std::rand();
        // Size from 0.2 to about 3.53; draw 600 gives 600 / 300 + 0.2 = 2.2.
        const float size = static_cast<float>(d1 % 1000) / 300.0f + 0.2f;
        const int d2 = std::rand();
        const int d3 = std::rand();
        const int d4 = std::rand();
        const glm::vec3 tiltAxis = axisFromDraws(d2, d3, d4);
        const int d5 = std::rand();
        const float tiltAngle = static_cast<float>(d5 % 1000);
        // The tilt of 0 to 999 degrees about a random axis is applied before the side offsets, so
        // u and v then run along the tilted side and up axes.
        frame = frame * glm::rotate(glm::mat4(1.0f), glm::radians(tiltAngle), tiltAxis);
        const int d6 = std::rand();
        const int d7 = std::rand();
        const float u = sideOffset(d6, d7);
        const int d8 = std::rand();
        const int d9 = std::rand();
        const float v = sideOffset(d8, d9);
        frame[3] += u * frame[0] + v * frame[1];

        entity = std::make_unique<EntityLane>(type.get(), frame, lane, delta);
        // Asteroids spin at 30 degrees per second about a second random axis, drawn independently
        // of the tilt axis.
        entity->setRotationSpeed(30.0f);
        const int d10 = std::rand();
        const int d11 = std::rand();
        const int d12 = std::rand();
        entity->setRotationAxis(axisFromDraws(d10, d11, d12));
        const glm::vec3 scale(size);
        entity->setScale(scale);
    } else {
        entity = std::make_unique<EntityLane>(type.get(), frame, lane, delta);
        if (typeCode == kStargateCode) {
            // The stargate spins about local axis (0, 0, -1) at 10 plus up to 40 degrees per
            // second: d1 = 1073741823 gives about 10 + 20 = 30, and an odd d2 reverses the
            // direction.
            entity->setRotationAxis(glm::vec3(0.0f, 0.0f, -1.0f));
            const int d1 = std::rand();
            const int d2 = std::rand();
            const float scaled = static_cast<float>(d1) * 40.0f;
            const double rate = 10.0 + static_cast<double>(scaled) / 2147483647.0;
            const double sign = (d2 % 2 != 0) ? -1.0 : 1.0;
            entity->setRotationSpeed(static_cast<float>(rate * sign));
        }
    }

    // The pointer is taken before any release, so the lane registration and the fallback
    // unregister refer to the same object.
    EntityLane* placed = entity.get();
    // Code 10 still reaches the chunk but is never registered with its lane.
    if (typeCode != kUnlistedBlockerCode)
        lane->registerEntity(placed, sampleIndex);
    // From here on the chunk owns the entity.
    if (Chunk* chunk = track->getChunk())
        chunk->registerCollisionEntity(entity.release());
    else
        lane->unregisterEntity(placed); // no owner to hand it to; it goes away with `entity`
}
