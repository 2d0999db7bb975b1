#pragma once

#include <list>
#include <vector>

class Entity;

// The contact test of the game loop: every entity is a sphere around its position
// whose radius is its type's collision radius times the largest component of its
// scale (the unscaled radius when that component is 0). Touching spheres count.
class CollisionDetection
{
public:
    // Replaces hits with the candidates whose sphere touches the probe's, in
    // candidate order; null candidates are skipped. A null probe hits nothing.
    static void check(const Entity* probe, const std::list<Entity*>& candidates, std::list<Entity*>& hits);
    static void check(const Entity* probe, const std::vector<Entity*>& candidates, std::vector<Entity*>& hits);
    // The radius of the entity's contact sphere.
    static float radius(const Entity& entity);
};
