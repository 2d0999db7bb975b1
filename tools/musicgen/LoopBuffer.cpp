/*
 * Adds another buffer, scaled by gain, into this one frame by frame; other needs at least this
 * many frames.
 */
#include "LoopBuffer.h"

void LoopBuffer::mix(const LoopBuffer& other, float gain)
{
    for (std::size_t i = 0; i < mLeft.size(); ++i) {
        mLeft[i] += other.mLeft[i] * gain;
        mRight[i] += other.mRight[i] * gain;
    }
}
