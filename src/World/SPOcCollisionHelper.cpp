/*
 * Gathers the items of a node and of all its descendants into one list, depth first, for collision
 * queries.
 */
#include "World/SPOcCollisionHelper.h"

#include "World/SPOctreeNode.h"

void SPOctree::SPOcCollisionHelper::getDataItems(std::vector<SPOctreeData*>& items, const SPOctreeNode* node)
{
    for (const std::unique_ptr<SPOctreeData>& item : node->items())
        items.push_back(item.get());
    for (int k = 0; k < 8; ++k)
        if (const SPOctreeNode* child = node->getChild(k))
            getDataItems(items, child);
}
