/*
 * Files bounding spheres in an octree of integer cubes. insert walks down from a start node,
 * creating the first child whose box holds the whole sphere, until no child does or the half size
 * reaches 1. move climbs out of a node the sphere has left, prunes nodes left without items or
 * children, then inserts again from the ancestor it reached. Collision queries gather items from a
 * node, its ancestors and its subtree. Visibility queries first write the frustum into the shared
 * static planes, then walk the tree breadth first and skip boxes outside the frustum.
 */
#include "World/SPOctree.h"

#include "Kit/Utils/Log.h"
#include "World/SPOcCollisionHelper.h"
#include "World/SPOcViewFrustrumStuff.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"

#include <cmath>
#include <cstdint>

// Children 0 to 3 lie on the +z side and 4 to 7 on the -z side, with the x and y signs going round
// the quadrants in the same order on both.
const int SPOctree::mPosMat[8][3] = {
    {+1, +1, +1}, {+1, -1, +1}, {-1, -1, +1}, {-1, +1, +1},
    {+1, +1, -1}, {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1},
};

SPOctree::SPOctree(int centerX, int centerY, int centerZ, int size)
    : mRoot(std::make_unique<SPOctreeNode>(centerX, centerY, centerZ,
                                           static_cast<int>(std::ceil(static_cast<float>(size) * 0.5f)), nullptr))
{
}

// Integer division rounds down here, so size 7 gives half size 3.
SPOctree::SPOctree(int size) : mRoot(std::make_unique<SPOctreeNode>(0, 0, 0, size / 2, nullptr)) {}

SPOctree::~SPOctree() = default;

bool SPOctree::sphereFitsInBox(int x, int y, int z, int radius, int centerX, int centerY, int centerZ, int halfSize)
{
    // In 64 bits, so that no sum can overflow.
    const std::int64_t r = radius;
    const std::int64_t h = halfSize;
    auto fits = [r, h](std::int64_t coordinate, std::int64_t center) {
        // The sphere's extent on this axis must lie within the box, bounds included. With centre 0
        // and half size 8, coordinate 5 fits with radius 3 (8 ≥ 8, -8 ≤ 2) but not with radius 4.
        return center + h >= coordinate + r && center - h <= coordinate - r;
    };
    return fits(x, centerX) && fits(y, centerY) && fits(z, centerZ);
}

bool SPOctree::sphereFitsInBox(int x, int y, int z, int radius, const SPOctreeNode* node)
{
    return sphereFitsInBox(x, y, z, radius, node->mCenterX, node->mCenterY, node->mCenterZ, node->mHalfSize);
}

SPOctree::SPOctreeData* SPOctree::insert(int x, int y, int z, int radius, std::unique_ptr<SPOctreeData> item,
                                         SPOctreeNode* start)
{
    if (!item)
        return nullptr;
    SPOctreeNode* node = start ? start : mRoot.get();
    // The loop stops at half size 1, because children there would have half size 0.
    while (radius <= node->mHalfSize && node->mHalfSize > 1) {
        const int h = node->mHalfSize / 2;
        SPOctreeNode* chosen = nullptr;
        // Children are tried in mPosMat order and only the one taken is created. A radius-0 sphere
        // on a shared boundary fits two children and goes to the lower index.
        for (int k = 0; k < 8 && !chosen; ++k) {
            const int cx = node->mCenterX + mPosMat[k][0] * h;
            const int cy = node->mCenterY + mPosMat[k][1] * h;
            const int cz = node->mCenterZ + mPosMat[k][2] * h;
            if (sphereFitsInBox(x, y, z, radius, cx, cy, cz, h))
                chosen = node->getOrCreateChild(k, cx, cy, cz, h);
        }
        // No child holds the sphere, because it straddles one of this node's centre planes, so it
        // is filed here.
        if (!chosen)
            break;
        node = chosen;
    }
    return node->fileItem(std::move(item));
}

void SPOctree::move(SPOctreeData* item, int x, int y, int z, int radius)
{
    if (!item || !item->mNode) {
        Kit::Utils::warning() << "SPOctree::move: the item is not filed in an octree" << std::endl;
        return;
    }
    SPOctreeNode* node = item->mNode;
    SPOctreeNode* parent = node->mParent;
    // The root accepts anything, even a sphere outside its box. A sphere still inside its node
    // skips the climb and may only go deeper, below.
    if (parent && !sphereFitsInBox(x, y, z, radius, node)) {
        std::unique_ptr<SPOctreeData> owned = node->takeItem(item);
        while (true) {
            // The node just left is destroyed if it now has neither items nor children. On later
            // rounds this prunes ancestors emptied by that removal.
            if (!node->hasChildren() && node->isEmpty())
                parent->remove(node);
            // The climb stops at the first ancestor whose box holds the sphere, or at the root.
            if (sphereFitsInBox(x, y, z, radius, parent) || !parent->mParent)
                break;
            node = parent;
            parent = parent->mParent;
        }
        // Descends again from that ancestor, possibly creating new nodes on the way.
        insert(x, y, z, radius, std::move(owned), parent);
        return;
    }
    // Insert never descends from half size 1, so the item stays where it is.
    if (node->mHalfSize < 2)
        return;
    // Filed again from its own node; if it lands there again it goes to the end of the list.
    std::unique_ptr<SPOctreeData> owned = node->takeItem(item);
    insert(x, y, z, radius, std::move(owned), node);
}

bool SPOctree::erase(SPOctreeData* item)
{
    if (!item || !item->mNode)
        return false;
    return item->mNode->eraseItem(item);
}

std::vector<SPOctree::SPOctreeData*> SPOctree::collidingObjects(const SPOctreeData* item) const
{
    std::vector<SPOctreeData*> result;
    if (!item || !item->mNode)
        return result;
    const SPOctreeNode* node = item->mNode;
    result.reserve(64);
    // Starts with the other items filed in the item's own node.
    for (const std::unique_ptr<SPOctreeData>& other : node->items())
        if (other.get() != item)
            result.push_back(other.get());
    // Ancestors' items straddled a centre plane or were too large for a child, so they may overlap
    // this box. All of them are taken, with no distance test.
    for (const SPOctreeNode* ancestor = node->mParent; ancestor; ancestor = ancestor->mParent)
        for (const std::unique_ptr<SPOctreeData>& other : ancestor->items())
            result.push_back(other.get());
    // Everything filed below lies within this node's box.
    for (int k = 0; k < 8; ++k)
        if (const SPOctreeNode* child = node->getChild(k))
            SPOcCollisionHelper::getDataItems(result, child);
    return result;
}

std::vector<Entity*> SPOctree::getVisibleItems(const glm::mat4& projection, const glm::mat4& view, int flag) const
{
    using Frustum = SPOcViewFrustrumStuff;
    Plane* planes = Frustum::mViewFrustumPlanes.data();
    // Transposing makes each row of projection × view a column for ExtractPlanesGL. Normalising
    // makes the box test compare true distances.
    Frustum::ExtractPlanesGL(planes, glm::transpose(projection * view), true);

    std::vector<Entity*> result;
    // The vector is the queue itself, read by index as it grows, so the walk needs no recursion.
    std::vector<const SPOctreeNode*> queue{mRoot.get()};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const SPOctreeNode* node = queue[next];
        const int side = Frustum::FrustumIntersect(node, planes);
        if (side == Frustum::Outside)
            continue;
        // A box wholly inside hands over its whole subtree, which is not tested further.
        if (side == Frustum::Inside) {
            const std::vector<Entity*> all = node->getDataItems(true, flag);
            result.insert(result.end(), all.begin(), all.end());
            continue;
        }
        // For a box that cuts the frustum, this node's own items are taken without testing their
        // spheres, and only its children are checked further.
        const std::vector<Entity*> own = node->getDataItems(false, flag);
        result.insert(result.end(), own.begin(), own.end());
        if (node->mHalfSize >= 2)
            for (int k = 0; k < 8; ++k)
                if (const SPOctreeNode* child = node->getChild(k))
                    queue.push_back(child);
    }
    return result;
}

bool SPOctree::isRootNodeVisible(const glm::mat4& projection, const glm::mat4& view) const
{
    using Frustum = SPOcViewFrustrumStuff;
    Plane* planes = Frustum::mViewFrustumPlanes.data();
    Frustum::ExtractPlanesGL(planes, glm::transpose(projection * view), true);
    // The first Intersecting plane answers true without checking the remaining planes. A box can
    // therefore count as visible while lying outside a later plane.
    for (int i = 0; i < 6; ++i) {
        const int side = Frustum::PlaneIntersect(mRoot.get(), planes[i]);
        if (side == Frustum::Outside)
            return false;
        if (side == Frustum::Intersecting)
            return true;
    }
    return true;
}
