/*
 * Checks CollisionDetection::check. A candidate's radius is its type's radius times its largest
 * scale component, and a largest component of 0 keeps the plain radius. Two spheres hit when their
 * distance is at most the sum of their radii; a NaN position never hits. check replaces the
 * contents of the output list or vector with the touching candidates in the order given, skips
 * nulls, and counts the probe itself when it is among the candidates.
 */
#include "World/CollisionDetection.h"
#include "World/Entity.h"
#include "World/EntityType.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <list>
#include <memory>

namespace {

EntityType typeOfRadius(float r)
{
    return EntityType(r, "", glm::mat4(1.0f), EntityType::MaterialType{}, glm::vec4(1.0f), 1);
}

std::unique_ptr<Entity> at(EntityType* type, glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f))
{
    auto e = std::make_unique<Entity>(type, glm::translate(glm::mat4(1.0f), p));
    e->setScale(scale);
    return e;
}

} // namespace

TEST(CollisionDetection, SpheresTouchByTheScaleRule)
{
    EntityType one = typeOfRadius(1.0f);
    EntityType five = typeOfRadius(5.0f);
    struct Case {
        const char* name;
        EntityType* type;
        glm::vec3 position;
        glm::vec3 scale;
        bool hit;
    };
    // The probe has radius 1 at the origin. Two radius-1 spheres touch at distance 2. A scale of
    // (0.5, 2, 1) gives radius 2 and a reach of 3. A type of radius 5 reaches 6.
    const Case cases[] = {
        {"exactly touching", &one, {2, 0, 0}, {1, 1, 1}, true},
        {"just apart", &one, {2.0001f, 0, 0}, {1, 1, 1}, false},
        {"overlapping", &one, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, true},
        {"scale 0 keeps the full radius", &five, {6, 0, 0}, {0, 0, 0}, true},
        {"scale 0 keeps it, not more", &five, {6.01f, 0, 0}, {0, 0, 0}, false},
        {"largest component scales: radius 2", &one, {0, 3, 0}, {0.5f, 2, 1}, true},
        {"largest component scales, not more", &one, {0, 3.01f, 0}, {0.5f, 2, 1}, false},
        {"negative components: largest is 0", &five, {0, 0, 6}, {-1, -2, 0}, true},
        {"not a number is no hit", &one, {std::nanf(""), 0, 0}, {1, 1, 1}, false},
    };
    auto probe = at(&one, {0, 0, 0});
    for (const Case& c : cases) {
        auto candidate = at(c.type, c.position, c.scale);
        // hits starts out holding the probe, so an empty result shows the list was cleared.
        std::list<Entity*> hits{probe.get()};
        CollisionDetection::check(probe.get(), {candidate.get()}, hits);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
    }
}

TEST(CollisionDetection, HitsKeepCandidateOrderAndSkipNulls)
{
    EntityType one = typeOfRadius(1.0f);
    auto probe = at(&one, {0, 0, 0});
    auto a = at(&one, {1, 0, 0});
    auto far = at(&one, {10, 0, 0});
    auto b = at(&one, {0, 1.5f, 0});
    std::list<Entity*> hits{far.get(), far.get()};
    // b appears twice in the candidates and is reported twice. far misses, and the probe hits
    // itself at distance 0.
    CollisionDetection::check(probe.get(), {b.get(), nullptr, far.get(), a.get(), b.get(), probe.get()}, hits);
    EXPECT_EQ(hits, (std::list<Entity*>{b.get(), a.get(), b.get(), probe.get()}));

    CollisionDetection::check(probe.get(), std::list<Entity*>{}, hits);
    EXPECT_TRUE(hits.empty());

    std::vector<Entity*> vhits{far.get()};
    CollisionDetection::check(probe.get(), std::vector<Entity*>{far.get(), a.get()}, vhits);
    // The vector output is cleared the same way, so the earlier far entry is gone.
    EXPECT_EQ(vhits, std::vector<Entity*>{a.get()});

    // No probe, or a candidate without a type (radius 0), stays safe.
    CollisionDetection::check(nullptr, {a.get()}, hits);
    EXPECT_TRUE(hits.empty());
    Entity untyped(nullptr, glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0, 0)));
    CollisionDetection::check(probe.get(), {&untyped}, hits);
    // The untyped entity counts as radius 0, so the probe's radius of 1 alone covers the distance
    // of 0.5.
    EXPECT_EQ(hits, std::list<Entity*>{&untyped});
}
