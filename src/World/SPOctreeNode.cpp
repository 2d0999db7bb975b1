/*
 * Keeps one octree cube: it owns its items in filing order and up to eight child slots, hands
 * items out or destroys them, and collects entities breadth first. Whenever it destroys an item,
 * here or in the destructor, it first clears the link of the entity that still names that item.
 * This keeps entities from pointing at destroyed items.
 */
#include "World/SPOctreeNode.h"

#include "World/Entity.h"
#include "World/SPOctreeData.h"

#include <algorithm>

SPOctree::SPOctreeNode::SPOctreeNode(int centerX, int centerY, int centerZ, int halfSize, SPOctreeNode* parent)
    : mParent(parent), mCenterX(centerX), mCenterY(centerY), mCenterZ(centerZ), mHalfSize(halfSize)
{
}

SPOctree::SPOctreeNode::~SPOctreeNode()
{
    for (std::unique_ptr<SPOctreeData>& item : mDataItems) {
        Entity* entity = item->mEntity;
        // The link is cleared only if the entity still names this very item; an entity relinked to
        // another item keeps that one.
        if (entity && entity->getSpoctreeDataitem() == item.get())
            entity->setSpoctreeDataitem(nullptr);
        item.reset();
    }
    mDataItems.clear();
    for (std::unique_ptr<SPOctreeNode>& child : mChildren)
        child.reset();
}

std::vector<Entity*> SPOctree::SPOctreeNode::getDataItems(bool recursive, int flag) const
{
    std::vector<Entity*> result;
    // Walks breadth first through a growing vector. Without recursive, only this node is visited.
    std::vector<const SPOctreeNode*> queue{this};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const SPOctreeNode* node = queue[next];
        if (recursive)
            for (const std::unique_ptr<SPOctreeNode>& child : node->mChildren)
                if (child)
                    queue.push_back(child.get());
        // Items without an entity are skipped, whatever their flag.
        for (const std::unique_ptr<SPOctreeData>& item : node->mDataItems)
            if (item->mEntity && (flag == 0 || item->mFlag == flag))
                result.push_back(item->mEntity);
    }
    return result;
}

bool SPOctree::SPOctreeNode::remove(SPOctreeNode* child)
{
    if (!child)
        return false;
    for (std::unique_ptr<SPOctreeNode>& slot : mChildren) {
        // A match by address destroys that child's whole subtree, with its items.
        if (slot.get() == child) {
            slot.reset();
            return true;
        }
    }
    return false;
}

SPOctree::SPOctreeData* SPOctree::SPOctreeNode::fileItem(std::unique_ptr<SPOctreeData> item)
{
    // move, erase and collidingObjects all start from this back-pointer.
    item->mNode = this;
    mDataItems.push_back(std::move(item));
    return mDataItems.back().get();
}

std::unique_ptr<SPOctree::SPOctreeData> SPOctree::SPOctreeNode::takeItem(SPOctreeData* item)
{
    auto found = std::find_if(mDataItems.begin(), mDataItems.end(),
                              [item](const std::unique_ptr<SPOctreeData>& p) { return p.get() == item; });
    if (found == mDataItems.end())
        return nullptr;
    std::unique_ptr<SPOctreeData> owned = std::move(*found);
    mDataItems.erase(found);
    // Cleared so the taken item reads as not filed until fileItem sets it again.
    owned->mNode = nullptr;
    return owned;
}

bool SPOctree::SPOctreeNode::eraseItem(SPOctreeData* item)
{
    // owned keeps the item alive through the entity check below, and destroys it on return.
    std::unique_ptr<SPOctreeData> owned = takeItem(item);
    if (!owned)
        return false;
    Entity* entity = owned->mEntity;
    if (entity && entity->getSpoctreeDataitem() == item)
        entity->setSpoctreeDataitem(nullptr);
    return true;
}

bool SPOctree::SPOctreeNode::isEmpty() const
{
    return mDataItems.empty();
}

bool SPOctree::SPOctreeNode::hasChildren() const
{
    return std::any_of(mChildren.begin(), mChildren.end(), [](const auto& c) { return c != nullptr; });
}

SPOctree::SPOctreeNode* SPOctree::SPOctreeNode::getOrCreateChild(int k, int centerX, int centerY, int centerZ,
                                                                int halfSize)
{
    std::unique_ptr<SPOctreeNode>& slot = mChildren[static_cast<std::size_t>(k)];
    // An existing child is returned unchanged, whatever centre and half size are passed. insert
    // computes the same values for a given slot every time.
    if (!slot)
        slot = std::make_unique<SPOctreeNode>(centerX, centerY, centerZ, halfSize, this);
    return slot.get();
}
