/*
 * Tests entity spheres for contact. radius() scales the type's collision radius, and the template
 * checkAll compares squared distances for both the list overload and the vector overload.
 */
#include "World/CollisionDetection.h"

#include "World/Entity.h"
#include "World/EntityType.h"

#include <algorithm>

namespace {

struct Sphere
{
    glm::vec3 centre;
    float radius;
};

Sphere sphereOf(const Entity& e)
{
    return Sphere{e.getPositionVector(), CollisionDetection::radius(e)};
}

template <typename List>
void checkAll(const Entity* probe, const List& candidates, List& hits)
{
    hits.clear();
    if (!probe)
        return;
    const Sphere p = sphereOf(*probe);
    for (Entity* candidate : candidates) {
        if (!candidate)
            continue;
        const Sphere c = sphereOf(*candidate);
        const glm::vec3 d = c.centre - p.centre;
        const float reach = p.radius + c.radius;
        // Squared values avoid a square root, and equality counts: radii 1 and 2 at distance 3
        // give 9 >= 9, a hit.
        if (reach * reach >= glm::dot(d, d))
            hits.push_back(candidate);
    }
}

} // namespace

float CollisionDetection::radius(const Entity& entity)
{
    const glm::vec3 scale = entity.getScale();
    const float m = std::max(std::max(scale.x, scale.y), scale.z);
    const EntityType* type = entity.getEntityType();
    const float radius = type ? type->collisionRadius : 0.0f;
    // Example: collision radius 0.5 and scale (2, 3, 1) give 1.5; an entity without a type gets 0.
    return m == 0.0f ? radius : radius * m;
}

void CollisionDetection::check(const Entity* probe, const std::list<Entity*>& candidates, std::list<Entity*>& hits)
{
    checkAll(probe, candidates, hits);
}

void CollisionDetection::check(const Entity* probe, const std::vector<Entity*>& candidates,
                               std::vector<Entity*>& hits)
{
    checkAll(probe, candidates, hits);
}
