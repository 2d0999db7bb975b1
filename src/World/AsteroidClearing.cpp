#include "World/AsteroidClearing.h"

#include "World/Chunk.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/SPOctree.h"
#include "World/SPOctreeData.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kBackgroundAsteroidCode = 10;
constexpr int kEntityItemFlag = 1;

} // namespace

void clearAsteroidsInTracks(Chunk* chunk, WorldScene* scene)
{
    if (!chunk || !chunk->getOctree())
        return;

    // The background asteroids filed in the chunk's octree, with their scaled radii.
    struct Candidate {
        Entity* entity;
        glm::vec3 position;
        float radius;
    };
    std::vector<Candidate> candidates;
    auto consider = [&candidates](const std::vector<SPOctree::SPOctreeData*>& items) {
        for (const SPOctree::SPOctreeData* item : items) {
            if (!item || item->mFlag != kEntityItemFlag || !item->mEntity)
                continue;
            auto* entity = dynamic_cast<EntityLane*>(item->mEntity);
            if (!entity || !entity->getEntityType() || entity->getEntityType()->colorCode != kBackgroundAsteroidCode)
                continue;
            candidates.push_back({entity, entity->getPositionVector(),
                                  entity->getEntityType()->collisionRadius * entity->getScale().x});
        }
    };
    consider(chunk->getStaticItems());
    consider(chunk->getAnimatedItems());
    if (candidates.empty())
        return;

    // Every asteroid against the samples of every track, skipping the tracks whose
    // samples' box it cannot reach. (A probe moved through the octree sample by
    // sample costs as much as the whole chunk's items wherever the probe straddles
    // a split plane near the root, which flat courses do all the time.)
    std::vector<Entity*> kill;
    for (Track* track : chunk->getTracks()) {
        const float r = 2.5f * static_cast<float>(track->getLaneCount());
        const auto& frames = track->getPolyline();
        const std::size_t samples = std::min<std::size_t>(track->getPolylineResolution(), frames.size());
        if (samples == 0)
            continue;
        glm::vec3 low(frames[0][3]);
        glm::vec3 high = low;
        for (std::size_t i = 1; i < samples; ++i) {
            low = glm::min(low, glm::vec3(frames[i][3]));
            high = glm::max(high, glm::vec3(frames[i][3]));
        }
        for (Candidate& candidate : candidates) {
            if (!candidate.entity)
                continue;
            const float reach = candidate.radius + r;
            const glm::vec3 q = candidate.position;
            if (glm::any(glm::lessThan(q, low - glm::vec3(reach))) ||
                glm::any(glm::greaterThan(q, high + glm::vec3(reach))))
                continue;
            const float reach2 = reach * reach;
            for (std::size_t i = 0; i < samples; ++i) {
                const glm::vec3 d = q - glm::vec3(frames[i][3]);
                if (reach2 > glm::dot(d, d)) {
                    kill.push_back(candidate.entity);
                    candidate.entity = nullptr;
                    break;
                }
            }
        }
    }

    for (Entity* entity : kill) {
        if (scene)
            scene->deleteEntity(entity, true);
    }
}
