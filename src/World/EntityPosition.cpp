#include "World/EntityPosition.h"

#include "World/Lane.h"

glm::mat4 EntityPosition::getSample(float d) const
{
    if (!mLane)
        return glm::mat4(1.0f);
    const Lane* lane = mLane;
    float delta = mDelta + d;
    // A chain that loops back on itself must not hold us forever: stop at the
    // end of the lane once every step has been tried.
    for (int guard = 0; guard < 100000 && delta > 1.0f && lane->getSuccessor(); ++guard) {
        lane = lane->getSuccessor();
        delta -= 1.0f;
    }
    for (int guard = 0; guard < 100000 && delta < 0.0f && lane->getPredecessor(); ++guard) {
        lane = lane->getPredecessor();
        delta += 1.0f;
    }
    glm::mat4 frame = lane->sampleAt(delta);
    frame[3] += mLocalOffset.x * frame[0] + mLocalOffset.y * frame[1] + mLocalOffset.z * frame[2];
    return frame;
}
