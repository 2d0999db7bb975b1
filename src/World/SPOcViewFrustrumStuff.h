#pragma once

#include "World/SPOctree.h"
#include "World/SPOctreePlane.h"

#include <array>

// View-frustum tests of octree boxes. The six planes of the last visibility query
// (left, right, top, bottom, near, far; normals pointing inwards) are kept for all
// octrees, so queries must not run at the same time.
class SPOctree::SPOcViewFrustrumStuff
{
public:
    enum Side : int { Inside = 0, Intersecting = 1, Outside = 2 };

    // Planes from the columns C0..C3 of m: C3+C0, C3-C0, C3-C1, C3+C1, C3+C2, C3-C2.
    // Given the transposed clip matrix, these are its left, right, top, bottom, near
    // and far planes.
    static void ExtractPlanesGL(Plane* planes, const glm::mat4& m, bool normalize);
    static void NormalizePlane(Plane& plane);
    static int PlaneIntersect(const SPOctreeNode* node, const Plane& plane);
    // The first plane that does not report Inside decides; Inside only when the box
    // is inside all six.
    static int FrustumIntersect(const SPOctreeNode* node, const Plane* planes);

    static std::array<Plane, 6> mViewFrustumPlanes;
};
