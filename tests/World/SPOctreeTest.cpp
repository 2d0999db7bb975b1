/*
 * Checks SPOctree using integer spheres filed into nodes whose boxes halve at each level. Helpers
 * compare the tree against brute force: expectFiledDeepest asks whether any child box could still
 * hold a sphere, touches decides true contact, and countItems and expectNoEmptyLeaves walk the
 * nodes. The tests cover the root box, filing, collision candidates, moves with pruning, frustum
 * queries filtered by flag, subtree collection, and how entities and their items unlink when
 * either side goes away.
 */
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/SPOctree.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

using Node = SPOctree::SPOctreeNode;
using Item = SPOctree::SPOctreeData;

// Integer centre and radius, in the argument order that insert takes.
struct Sphere
{
    int x, y, z, r;
};

// One type shared by every test entity; no check reads its values.
EntityType unitType(1.0f, "", glm::mat4(1.0f), EntityType::MaterialType{}, glm::vec4(1.0f), 1);

// The tree takes ownership of the new item and the caller keeps only the raw pointer; the flag
// defaults to 1.
Item* file(SPOctree& tree, const Sphere& s, Entity* entity = nullptr, int flag = 1)
{
    return tree.insert(s.x, s.y, s.z, s.r, std::make_unique<Item>(entity, flag));
}

bool touches(const Sphere& a, const Sphere& b)
{
    // Squares are summed in long long. Spheres that just touch count as contact, because the test
    // is less-or-equal.
    const long long dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, r = a.r + b.r;
    return dx * dx + dy * dy + dz * dz <= r * r;
}

// Counts parent hops, so the root is depth 0.
int depthOf(const Node* node)
{
    int d = 0;
    for (; node->mParent; node = node->mParent)
        ++d;
    return d;
}

// The item sits in the deepest node that holds its sphere.
void expectFiledDeepest(const Item* item, const Sphere& s)
{
    const Node* node = item->mNode;
    ASSERT_NE(node, nullptr);
    if (node->mParent) {
        // The root also keeps spheres that do not fit in it, so a fit is only required below the
        // root.
        EXPECT_TRUE(SPOctree::sphereFitsInBox(s.x, s.y, s.z, s.r, node));
    }
    // A sphere wider than the node's half size cannot go further down, and neither can anything in
    // a node of half size 1, so nothing is left to check.
    if (s.r > node->mHalfSize || node->mHalfSize <= 1)
        return;
    // A child has half the node's half size, with its centre offset by h times row k of mPosMat.
    // Every one of the eight possible children is tested, whether it exists or not.
    const int h = node->mHalfSize / 2;
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(SPOctree::sphereFitsInBox(s.x, s.y, s.z, s.r, node->mCenterX + SPOctree::mPosMat[k][0] * h,
                                               node->mCenterY + SPOctree::mPosMat[k][1] * h,
                                               node->mCenterZ + SPOctree::mPosMat[k][2] * h, h))
            << "child " << k << " would hold (" << s.x << ", " << s.y << ", " << s.z << ", " << s.r << ")";
}

std::vector<Sphere> randomSpheres(std::size_t count, unsigned int seed, int extent = 500, int maxRadius = 20)
{
    // A seeded mt19937 makes each sphere set repeatable. Coordinates lie in [-extent, extent] and
    // radii in [0, maxRadius].
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(-extent, extent);
    std::uniform_int_distribution<int> radius(0, maxRadius);
    std::vector<Sphere> spheres(count);
    for (Sphere& s : spheres)
        s = {coordinate(rng), coordinate(rng), coordinate(rng), radius(rng)};
    return spheres;
}

// The node's own items plus those of every existing child, counted recursively.
std::size_t countItems(const Node* node)
{
    std::size_t n = node->items().size();
    for (int k = 0; k < 8; ++k)
        if (node->getChild(k))
            n += countItems(node->getChild(k));
    return n;
}

// Every node below the root holds an item or a child.
void expectNoEmptyLeaves(const Node* node)
{
    // Only the root may be empty, since an emptied node below it must be pruned.
    if (node->mParent) {
        EXPECT_TRUE(!node->isEmpty() || node->hasChildren());
    }
    for (int k = 0; k < 8; ++k)
        if (node->getChild(k))
            expectNoEmptyLeaves(node->getChild(k));
}

} // namespace

TEST(SPOctree, RootBoxFromCentreAndSize)
{
    struct Case {
        SPOctree tree;
        int x, y, z, half;
    };
    // The size is the full edge, so 1100 gives half size 550. With a centre given, an odd 1001
    // rounds up to 501; the one-argument form centres at the origin and gives 500.
    Case cases[] = {
        {SPOctree(500, 0, 0, 1100), 500, 0, 0, 550},
        {SPOctree(1, 2, 3, 1001), 1, 2, 3, 501},
        {SPOctree(1001), 0, 0, 0, 500},
    };
    for (const Case& c : cases) {
        const Node* root = c.tree.getRoot();
        EXPECT_EQ(root->mCenterX, c.x);
        EXPECT_EQ(root->mCenterY, c.y);
        EXPECT_EQ(root->mCenterZ, c.z);
        EXPECT_EQ(root->mHalfSize, c.half);
        EXPECT_EQ(root->mParent, nullptr);
    }
}

TEST(SPOctree, FilesEachSphereInTheDeepestNodeThatHoldsIt)
{
    SPOctree tree(0, 0, 0, 1000);
    struct Case {
        Sphere s;
        int depth; // -1: only checked for being the deepest
    };
    // The first three spheres cannot fit in the root box, so they stay at depth 0. Radius 249 at
    // (250, 250, 250) fits child 0, with half size 250, but not a grandchild of half size 125, so
    // it lands at depth 1.
    const Case cases[] = {
        {{0, 0, 0, 600}, 0},     // larger than the root
        {{480, 0, 0, 30}, 0},    // partly outside the root
        {{900, 900, 900, 1}, 0}, // wholly outside
        {{10, 10, 10, 1}, -1},
        {{250, 250, 250, 249}, 1},
        {{-100, 37, 401, 3}, -1},
    };
    for (const Case& c : cases) {
        Item* item = file(tree, c.s);
        expectFiledDeepest(item, c.s);
        if (c.depth >= 0) {
            EXPECT_EQ(depthOf(item->mNode), c.depth);
        }
    }
    // (10, 10, 10) goes through child 0 of the root.
    Item* item = file(tree, {10, 10, 10, 1});
    const Node* node = item->mNode;
    // Climbs to the ancestor just below the root to find which root child the sphere went through.
    while (node->mParent != tree.getRoot())
        node = node->mParent;
    EXPECT_EQ(node, tree.getRoot()->getChild(0));
    // Root half size 500 gives child 0 a half size of 250 and a centre x of 250.
    EXPECT_EQ(node->mCenterX, 250);
    EXPECT_EQ(node->mHalfSize, 250);

    // 300 random spheres, each checked right after it is filed.
    for (const Sphere& s : randomSpheres(300, 5))
        expectFiledDeepest(file(tree, s), s);
}

TEST(SPOctree, TiesGoToTheFirstFittingChild)
{
    SPOctree tree(0, 0, 0, 8);
    // Root half size 4 puts a zero-radius sphere at the origin on the shared corner of all eight
    // child boxes. It goes to child 0, and child 6 is never created.
    Item* item = file(tree, {0, 0, 0, 0});
    const Node* node = item->mNode;
    while (node->mParent != tree.getRoot())
        node = node->mParent;
    EXPECT_EQ(node, tree.getRoot()->getChild(0));
    EXPECT_EQ(tree.getRoot()->getChild(6), nullptr);
}

TEST(SPOctree, ContactCandidatesCoverEveryTouchingSphere)
{
    SPOctree tree(0, 0, 0, 1000);
    // Radii up to 40 make contacts common among 400 spheres.
    const std::vector<Sphere> spheres = randomSpheres(400, 9, 500, 40);
    std::vector<Item*> items;
    for (const Sphere& s : spheres)
        items.push_back(file(tree, s));
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The candidate list may hold items that do not touch, but it must hold every item that
        // does.
        const std::vector<Item*> found = tree.collidingObjects(items[i]);
        const std::set<Item*> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "no item twice";
        EXPECT_EQ(unique.count(items[i]), 0u) << "never the item itself";
        for (std::size_t j = 0; j < items.size(); ++j)
            if (j != i && touches(spheres[i], spheres[j])) {
                ASSERT_EQ(unique.count(items[j]), 1u) << i << " touches " << j;
            }
    }
}

TEST(SPOctree, AnItemAloneInItsLeafSeesItsAncestors)
{
    SPOctree tree(0, 0, 0, 1000);
    Item* big = file(tree, {0, 0, 0, 600});
    Item* middle = file(tree, {250, 250, 250, 200});
    Item* small = file(tree, {300, 300, 300, 1});
    Item* elsewhere = file(tree, {-300, -300, -300, 1});
    // The exact vector order is pinned. Small sees its ancestors' items, nearest first; middle
    // sees big above and small below; big at the root sees everything filed beneath it. Elsewhere
    // is neither above nor below small or middle, so neither of them sees it.
    EXPECT_EQ(tree.collidingObjects(small), (std::vector<Item*>{middle, big}));
    EXPECT_EQ(tree.collidingObjects(middle), (std::vector<Item*>{big, small}));
    EXPECT_EQ(tree.collidingObjects(big), (std::vector<Item*>{middle, small, elsewhere}));
}

TEST(SPOctree, MovingRefilesAndPrunesEmptiedNodes)
{
    SPOctree tree(0, 0, 0, 1000);
    Item* a = file(tree, {100, 100, 100, 2});
    Item* b = file(tree, {100, 100, 100, 2});
    Node* leaf = a->mNode;
    ASSERT_EQ(b->mNode, leaf);

    // Same place: it stays and goes to the end of its node's list.
    tree.move(a, 100, 100, 100, 2);
    EXPECT_EQ(a->mNode, leaf);
    ASSERT_EQ(leaf->items().size(), 2u);
    EXPECT_EQ(leaf->items()[0].get(), b);
    EXPECT_EQ(leaf->items()[1].get(), a);

    // The only item of a branch moves far away: the branch is pruned.
    Item* lone = file(tree, {-200, -200, -200, 1});
    // Lone is the only item under root child 6, so moving it away must remove that branch.
    ASSERT_NE(tree.getRoot()->getChild(6), nullptr);
    tree.move(lone, 400, -300, 100, 1);
    EXPECT_EQ(tree.getRoot()->getChild(6), nullptr);
    // The moved item must land deepest, and no empty node may remain.
    expectFiledDeepest(lone, {400, -300, 100, 1});
    expectNoEmptyLeaves(tree.getRoot());

    // Growing past its node lifts it up.
    tree.move(b, 100, 100, 100, 300);
    EXPECT_EQ(b->mNode, tree.getRoot());
    EXPECT_EQ(a->mNode, leaf);
}

TEST(SPOctree, RandomMovesKeepTheTreeConsistent)
{
    // The tree spans x from -50 to 1050, so the spheres are shifted by 500 in x. Steps of up to 60
    // over five rounds can carry a sphere out of the box, where it stays at the root.
    SPOctree tree(500, 0, 0, 1100);
    std::vector<Sphere> spheres = randomSpheres(500, 21, 400, 15);
    for (Sphere& s : spheres)
        s.x += 500;
    std::vector<Item*> items;
    for (const Sphere& s : spheres)
        items.push_back(file(tree, s));
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> step(-60, 60);
    std::uniform_int_distribution<int> radius(0, 25);
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            Sphere& s = spheres[i];
            s = {s.x + step(rng), s.y + step(rng), s.z + step(rng), radius(rng)};
            tree.move(items[i], s.x, s.y, s.z, s.r);
            const auto& list = items[i]->mNode->items();
            // Each move must leave exactly one entry for the item in its node's list.
            ASSERT_EQ(std::count_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == items[i]; }), 1);
        }
        EXPECT_EQ(countItems(tree.getRoot()), items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            expectFiledDeepest(items[i], spheres[i]);
    }
    // Checking only every fifth item keeps the quadratic contact check short.
    for (std::size_t i = 0; i < items.size(); i += 5) {
        const std::vector<Item*> found = tree.collidingObjects(items[i]);
        const std::set<Item*> unique(found.begin(), found.end());
        for (std::size_t j = 0; j < items.size(); ++j)
            if (j != i && touches(spheres[i], spheres[j])) {
                ASSERT_EQ(unique.count(items[j]), 1u);
            }
    }
}

TEST(SPOctree, VisibleItemsContainEverySphereInTheFrustum)
{
    SPOctree tree(500, 0, 0, 1100);
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<Sphere> spheres = randomSpheres(2000, 33, 500, 10);
    for (Sphere& s : spheres) {
        s.x += 500;
        entities.push_back(std::make_unique<Entity>(&unitType, glm::translate(glm::mat4(1.0f), glm::vec3(s.x, s.y, s.z))));
        // Every seventh entity gets flag 2 and the rest get flag 1. Each entity is linked back to
        // its item so the query can be checked through it.
        Item* item = file(tree, s, entities.back().get(), entities.size() % 7 == 0 ? 2 : 1);
        entities.back()->setSpoctreeDataitem(item);
    }
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.5f, 600.0f);
    const glm::mat4 views[] = {
        glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(100, 0, 0), glm::vec3(0, 1, 0)),
        glm::lookAt(glm::vec3(500, 0, 0), glm::vec3(500, 0, 300), glm::vec3(0, 1, 0)),
        glm::lookAt(glm::vec3(900, 300, -200), glm::vec3(400, -50, 100), glm::vec3(0, 1, 0)),
    };
    for (const glm::mat4& view : views) {
        const glm::mat4 clip = projection * view;
        for (int flag : {0, 1, 2}) {
            // Flag 0 asks for every item regardless of flag, as the wanted rule below mirrors.
            const std::vector<Entity*> visible = tree.getVisibleItems(projection, view, flag);
            const std::set<Entity*> unique(visible.begin(), visible.end());
            EXPECT_EQ(unique.size(), visible.size());
            int inside = 0;
            for (std::size_t i = 0; i < entities.size(); ++i) {
                const Item* item = entities[i]->getSpoctreeDataitem();
                const bool wanted = flag == 0 || item->mFlag == flag;
                const glm::vec4 p = clip * glm::vec4(spheres[i].x, spheres[i].y, spheres[i].z, 1.0f);
                // Only the sphere centre is tested against the clip volume. Every such entity must
                // be returned, while the tree may also add spheres near the edges.
                const bool inFrustum = p.w > 0 && std::fabs(p.x) < p.w && std::fabs(p.y) < p.w && std::fabs(p.z) < p.w;
                if (!wanted)
                    EXPECT_EQ(unique.count(entities[i].get()), 0u);
                else if (inFrustum) {
                    ++inside;
                    EXPECT_EQ(unique.count(entities[i].get()), 1u) << "entity " << i << " flag " << flag;
                }
            }
            EXPECT_GT(inside, 0);
            // Conservative, but far from everything.
            EXPECT_LT(visible.size(), entities.size());
        }
        EXPECT_TRUE(tree.isRootNodeVisible(projection, view));
    }
    // Standing beside the chunk and looking past it: the box lies wholly outside
    // the right plane.
    const glm::mat4 away = glm::lookAt(glm::vec3(3000, 0, 0), glm::vec3(3000, 0, 100), glm::vec3(0, 1, 0));
    const glm::mat4 square = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 600.0f);
    EXPECT_TRUE(tree.getVisibleItems(square, away, 0).empty());
    EXPECT_FALSE(tree.isRootNodeVisible(square, away));
}

TEST(SPOctree, DataItemsOfASubtreeBreadthFirstWithFlags)
{
    Entity root(&unitType, glm::mat4(1.0f)), deep(&unitType, glm::mat4(1.0f)), mid(&unitType, glm::mat4(1.0f)),
        probe(&unitType, glm::mat4(1.0f));
    SPOctree tree(0, 0, 0, 1000); // goes before the entities its items name
    file(tree, {0, 0, 0, 600}, &root, 1);
    file(tree, {300, 300, 300, 1}, &deep, 1);
    file(tree, {250, 250, 250, 200}, &mid, 1);
    file(tree, {-250, -250, -250, 200}, &probe, 2);
    file(tree, {-250, -250, -250, 200}, nullptr, 1); // an item without an entity gives nothing
    // Without recursion, only the root's own items come back. With recursion the subtree is read
    // breadth-first: root, then mid and probe one level down, then deep. Flag 0 takes all items,
    // other flags filter, and the item with no entity adds nothing.
    EXPECT_EQ(tree.getRoot()->getDataItems(false, 0), std::vector<Entity*>{&root});
    EXPECT_EQ(tree.getRoot()->getDataItems(true, 0), (std::vector<Entity*>{&root, &mid, &probe, &deep}));
    EXPECT_EQ(tree.getRoot()->getDataItems(true, 1), (std::vector<Entity*>{&root, &mid, &deep}));
    EXPECT_EQ(tree.getRoot()->getDataItems(true, 2), std::vector<Entity*>{&probe});
}

TEST(SPOctree, EntitiesAndTheirItemsLetGoOfEachOther)
{
    auto tree = std::make_unique<SPOctree>(0, 0, 0, 1000);
    auto gone = std::make_unique<Entity>(&unitType, glm::mat4(1.0f));
    Entity stays(&unitType, glm::mat4(1.0f));
    Item* goneItem = file(*tree, {5, 5, 5, 1}, gone.get());
    gone->setSpoctreeDataitem(goneItem);
    Node* node = goneItem->mNode;
    stays.setSpoctreeDataitem(file(*tree, {5, 5, 5, 1}, &stays));
    ASSERT_EQ(node->items().size(), 2u);

    gone.reset(); // takes its item out of the node
    ASSERT_EQ(node->items().size(), 1u);
    // The remaining item is the other entity's.
    EXPECT_EQ(node->items()[0]->mEntity, &stays);

    // A replaced item no longer names the entity; erasing the current one clears its pointer.
    Item* second = file(*tree, {7, 7, 7, 1}, &stays);
    Item* first = stays.getSpoctreeDataitem();
    stays.setSpoctreeDataitem(second);
    // Setting a new item clears the entity pointer of the item it replaces.
    EXPECT_EQ(first->mEntity, nullptr);
    EXPECT_TRUE(tree->erase(second));
    // Erase reports success and clears the entity's pointer to the erased item; a null item gives
    // false.
    EXPECT_EQ(stays.getSpoctreeDataitem(), nullptr);
    EXPECT_FALSE(tree->erase(nullptr));

    // The octree goes first: the entity forgets its item.
    stays.setSpoctreeDataitem(file(*tree, {9, 9, 9, 1}, &stays));
    tree.reset();
    EXPECT_EQ(stays.getSpoctreeDataitem(), nullptr);
}
