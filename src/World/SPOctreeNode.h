#pragma once

#include "World/SPOctree.h"

#include <array>
#include <memory>
#include <vector>

// A cubic box of the octree: centre, half edge length (bounds included), up to
// eight children created on demand, and the items filed here in filing order.
class SPOctree::SPOctreeNode
{
public:
    SPOctreeNode(int centerX, int centerY, int centerZ, int halfSize, SPOctreeNode* parent);
    // Destroys the items still filed here (their entities forget them), then the
    // children, child 0 first.
    ~SPOctreeNode();

    SPOctreeNode(const SPOctreeNode&) = delete;
    SPOctreeNode& operator=(const SPOctreeNode&) = delete;

    // The entities of this node's items and, when recursive, of the whole subtree,
    // breadth first; flag 0 takes every item, another value only that flag.
    std::vector<Entity*> getDataItems(bool recursive, int flag) const;
    // Destroys the child if it is one of this node's children.
    bool remove(SPOctreeNode* child);

    // Appends an item to this node; the node owns it.
    SPOctreeData* fileItem(std::unique_ptr<SPOctreeData> item);
    // Takes the first entry of the item out of this node and hands it back.
    std::unique_ptr<SPOctreeData> takeItem(SPOctreeData* item);
    // Takes the item out of this node and destroys it; false when it is not here.
    bool eraseItem(SPOctreeData* item);

    bool isEmpty() const;
    bool hasChildren() const;
    SPOctreeNode* getChild(int k) const { return mChildren[static_cast<std::size_t>(k)].get(); }
    SPOctreeNode* getOrCreateChild(int k, int centerX, int centerY, int centerZ, int halfSize);
    const std::vector<std::unique_ptr<SPOctreeData>>& items() const { return mDataItems; }

    SPOctreeNode* mParent;
    int mCenterX;
    int mCenterY;
    int mCenterZ;
    int mHalfSize;

private:
    std::array<std::unique_ptr<SPOctreeNode>, 8> mChildren;
    std::vector<std::unique_ptr<SPOctreeData>> mDataItems;
};
