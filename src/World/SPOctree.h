#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Entity;

// The spatial index of one chunk: an octree over integer cubes in which every
// item (a bounding sphere, usually of an entity) is filed in the deepest node
// whose box holds the whole sphere. It answers which items may touch a given one
// and which entities lie in a view frustum.
//
// The nodes own the items filed in them: an item lives from its insertion until
// it is erased from its node, its entity is destroyed, or the octree goes away.
class SPOctree
{
public:
    class SPOctreeNode;
    class SPOctreeData;
    struct Plane;
    class SPOcViewFrustrumStuff;
    class SPOcCollisionHelper;

    // Sign of child k's offset from its parent's centre on x, y and z.
    static const int mPosMat[8][3];

    // A root of that centre and half size ceil(size / 2).
    SPOctree(int centerX, int centerY, int centerZ, int size);
    // A root at the origin with half size size / 2.
    explicit SPOctree(int size);
    ~SPOctree();

    SPOctree(const SPOctree&) = delete;
    SPOctree& operator=(const SPOctree&) = delete;

    // Files the item as the sphere (x, y, z, radius), starting at start (the root
    // when null), and returns it; the octree owns it from now on.
    SPOctreeData* insert(int x, int y, int z, int radius, std::unique_ptr<SPOctreeData> item,
                         SPOctreeNode* start = nullptr);
    // Re-files an item of this octree whose sphere has moved or changed; empty
    // nodes left behind are pruned.
    void move(SPOctreeData* item, int x, int y, int z, int radius);
    // Takes the item out of its node and destroys it; false when it is not filed.
    bool erase(SPOctreeData* item);

    // Every item that may touch the given one: the others of its node, those of its
    // ancestors up to the root, then those below its node. Never the item itself.
    std::vector<SPOctreeData*> collidingObjects(const SPOctreeData* item) const;
    // The entities of the items inside or touching the frustum of projection x view;
    // flag 0 takes every item, another value only items of that flag.
    std::vector<Entity*> getVisibleItems(const glm::mat4& projection, const glm::mat4& view, int flag) const;
    // Whether the root box is (conservatively) in the frustum.
    bool isRootNodeVisible(const glm::mat4& projection, const glm::mat4& view) const;

    static bool sphereFitsInBox(int x, int y, int z, int radius, const SPOctreeNode* node);
    static bool sphereFitsInBox(int x, int y, int z, int radius, int centerX, int centerY, int centerZ,
                                int halfSize);

    SPOctreeNode* getRoot() const { return mRoot.get(); }

private:
    std::unique_ptr<SPOctreeNode> mRoot;
};
