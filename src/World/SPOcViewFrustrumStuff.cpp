/*
 * Builds six frustum planes from a matrix's columns and classifies an octree node's cube against
 * one plane or against all six, as Inside, Intersecting or Outside. The planes live in one static
 * array that every caller shares.
 */
#include "World/SPOcViewFrustrumStuff.h"

#include "World/SPOctreeNode.h"

#include <cmath>

std::array<SPOctree::Plane, 6> SPOctree::SPOcViewFrustrumStuff::mViewFrustumPlanes{};

void SPOctree::SPOcViewFrustrumStuff::ExtractPlanesGL(Plane* planes, const glm::mat4& m, bool normalize)
{
    const glm::vec4 c0 = m[0];
    const glm::vec4 c1 = m[1];
    const glm::vec4 c2 = m[2];
    const glm::vec4 c3 = m[3];
    const glm::vec4 rows[6] = {c3 + c0, c3 - c0, c3 - c1, c3 + c1, c3 + c2, c3 - c2};
    for (int i = 0; i < 6; ++i) {
        planes[i].a = rows[i].x;
        planes[i].b = rows[i].y;
        planes[i].c = rows[i].z;
        planes[i].d = rows[i].w;
        if (normalize)
            NormalizePlane(planes[i]);
    }
}

void SPOctree::SPOcViewFrustrumStuff::NormalizePlane(Plane& plane)
{
    const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    // A zero or NaN normal length leaves the plane unscaled instead of dividing by it.
    if (!(length > 0.0f))
        return;
    plane.a /= length;
    plane.b /= length;
    plane.c /= length;
    plane.d /= length;
}

int SPOctree::SPOcViewFrustrumStuff::PlaneIntersect(const SPOctreeNode* node, const Plane& plane)
{
    // s is minus the plane's value at the cube centre. e is the half size times the sum of the
    // absolute normal components, which is how far the cube's corners reach along the normal. Take
    // plane x = 0 with d 0 and half size 4: a centre at x -10 gives s 10 and e 4, so s - e = 6 and
    // the cube is Outside. A centre at -2 gives s 2, which is Intersecting. A centre at 10 gives s
    // -10 and s + e = -6, which is Inside.
    const float sf = -(plane.a * static_cast<float>(node->mCenterX) + plane.b * static_cast<float>(node->mCenterY) +
                       plane.c * static_cast<float>(node->mCenterZ));
    const double s = static_cast<double>(sf) - plane.d;
    const double e = static_cast<double>(static_cast<float>(node->mHalfSize) *
                                         (std::fabs(plane.a) + std::fabs(plane.b) + std::fabs(plane.c)));
    if (s - e > 0.0)
        return Outside;
    if (s + e >= 0.0)
        return Intersecting;
    return Inside;
}

int SPOctree::SPOcViewFrustrumStuff::FrustumIntersect(const SPOctreeNode* node, const Plane* planes)
{
    for (int i = 0; i < 6; ++i) {
        const int side = PlaneIntersect(node, planes[i]);
        if (side != Inside)
            return side;
    }
    return Inside;
}
