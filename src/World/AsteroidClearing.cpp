#include "World/AsteroidClearing.h"

#include "World/Chunk.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/SPOctree.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kBackgroundAsteroidCode = 10;
constexpr int kEntityItemFlag = 1;
constexpr int kProbeFlag = 2;

} // namespace

void clearAsteroidsInTracks(Chunk* chunk, WorldScene* scene)
{
    if (!chunk || !chunk->getOctree())
        return;
    SPOctree& octree = *chunk->getOctree();

    // The probe lives only for this call and is taken out of the octree at the end.
    SPOctree::SPOctreeData* probe =
        octree.insert(0, 0, 0, 1, std::make_unique<SPOctree::SPOctreeData>(nullptr, kProbeFlag));

    std::vector<Entity*> kill;
    for (Track* track : chunk->getTracks()) {
        const float r = 2.5f * static_cast<float>(track->getLaneCount());
        const int samples = static_cast<int>(std::min<std::size_t>(track->getPolylineResolution(),
                                                                   track->getPolyline().size()));
        for (int i = 0; i < samples; ++i) {
            const glm::vec3 p(track->getSample(i)[3]);
            octree.move(probe, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z),
                        static_cast<int>(r));
            for (SPOctree::SPOctreeData* item : octree.collidingObjects(probe)) {
                if (!item || item->mFlag != kEntityItemFlag || !item->mEntity)
                    continue;
                auto* entity = dynamic_cast<EntityLane*>(item->mEntity);
                if (!entity || !entity->getEntityType() ||
                    entity->getEntityType()->colorCode != kBackgroundAsteroidCode)
                    continue;
                const glm::vec3 q = entity->getPositionVector();
                const float reach = entity->getEntityType()->collisionRadius * entity->getScale().x + r;
                const glm::vec3 d = q - p;
                if (reach * reach > glm::dot(d, d))
                    kill.push_back(entity);
            }
        }
    }

    octree.erase(probe);

    std::sort(kill.begin(), kill.end());
    kill.erase(std::unique(kill.begin(), kill.end()), kill.end());
    for (Entity* entity : kill) {
        if (scene)
            scene->deleteEntity(entity, true);
    }
}
