#pragma once

#include "World/SPOctree.h"

#include <vector>

class SPOctree::SPOcCollisionHelper
{
public:
    // Appends the node's items, then those of each existing child in child order,
    // depth first.
    static void getDataItems(std::vector<SPOctreeData*>& items, const SPOctreeNode* node);
};
