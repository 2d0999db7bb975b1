#pragma once
#include <cstddef>
#include <vector>

// A stereo buffer that is one turn of a loop: whatever is added past its end comes
// back in at its start, so note tails and echoes wrap around and the loop joins.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames) : mLeft(frames, 0.0f), mRight(frames, 0.0f) {}

    std::size_t frames() const { return mLeft.size(); }
    void add(std::size_t frame, float left, float right)
    {
        const std::size_t i = frame % mLeft.size();
        mLeft[i] += left;
        mRight[i] += right;
    }
    void mix(const LoopBuffer& other, float gain);
    float& left(std::size_t i) { return mLeft[i]; }
    float& right(std::size_t i) { return mRight[i]; }
    float left(std::size_t i) const { return mLeft[i]; }
    float right(std::size_t i) const { return mRight[i]; }

private:
    std::vector<float> mLeft, mRight;
};
