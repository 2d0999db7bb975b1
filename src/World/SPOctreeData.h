#pragma once

#include "World/SPOctree.h"

// The octree item of one entity: the entity, the node that holds the item, and a
// kind flag (1 for a chunk's entities, 2 for the probe of the asteroid clearing).
// An item that names an entity must be that entity's item (Entity::setSpoctreeDataitem)
// for as long as both exist: the entity takes it out of the octree when it is
// destroyed, and the octree tells the entity when the item goes first.
class SPOctree::SPOctreeData
{
public:
    SPOctreeData() = default;
    SPOctreeData(Entity* entity, int flag) : mEntity(entity), mFlag(flag) {}

    Entity* mEntity = nullptr;
    SPOctreeNode* mNode = nullptr;
    int mFlag = 0;
};
