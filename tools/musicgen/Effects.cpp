/*
 * Audio effects for a looping stereo buffer: a ping-pong echo, a reverb built from the local Comb
 * and AllPass filters, a DC-blocking high-pass, and a saturating normaliser. echo, reverb and
 * removeDc each keep a dry copy of the buffer and carry their filter state from the first pass
 * into the second, writing output only on the second pass. master needs no warm-up; it saturates
 * and finds the peak in one sweep, then scales in a second sweep.
 */
#include "Effects.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Effects {

namespace {
// Feedback delay line that returns the sample written size steps ago and feeds it back through a
// one-pole low-pass. damp 0 passes the feedback unfiltered, and values near 1 dull the repeats.
class Comb {
public:
    Comb(std::size_t size, float feedback, float damp) : mLine(size, 0.0f), mFeedback(feedback), mDamp(damp) {}
    float process(float in)
    {
        const float out = mLine[mIndex];
        mFilter = out * (1.0f - mDamp) + mFilter * mDamp;
        mLine[mIndex] = in + mFilter * mFeedback;
        mIndex = (mIndex + 1) % mLine.size();
        return out;
    }

private:
    std::vector<float> mLine;
    // mFilter holds the low-pass state between calls.
    float mFeedback, mDamp, mFilter = 0.0f;
    std::size_t mIndex = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t size) : mLine(size, 0.0f) {}
    // Delay line with a fixed feedback of 0.5; the output is the delayed sample minus the input.
    float process(float in)
    {
        const float buffered = mLine[mIndex];
        const float out = buffered - in;
        mLine[mIndex] = in + buffered * 0.5f;
        mIndex = (mIndex + 1) % mLine.size();
        return out;
    }

private:
    std::vector<float> mLine;
    std::size_t mIndex = 0;
};
}

void echo(LoopBuffer& buffer, double seconds, float feedback, float wet)
{
    const std::size_t n = buffer.frames();
    // Delay in whole frames, truncated; at 44100 frames per second, 0.375 s gives 16537.
    const std::size_t delay = static_cast<std::size_t>(seconds * Dsp::kRate);
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    LoopBuffer dry = buffer;
    std::size_t at = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            const float l = lineL[at], r = lineR[at];
            // Ping-pong: each echo crosses to the other side.
            lineL[at] = dry.left(i) * 0.5f + dry.right(i) * 0.5f + r * feedback;
            lineR[at] = l * feedback;
            at = (at + 1) % delay;
            if (pass == 1) {
                buffer.left(i) = dry.left(i) + wet * l;
                buffer.right(i) = dry.right(i) + wet * r;
            }
        }
}

void reverb(LoopBuffer& buffer, float roomSize, float wet)
{
    const std::size_t combSizes[4] = {1557, 1617, 1491, 1422};
    const std::size_t allPassSizes[2] = {556, 441};
    const std::size_t spread = 23;
    std::vector<Comb> combsL, combsR;
    std::vector<AllPass> passL, passR;
    for (std::size_t s : combSizes) {
        combsL.emplace_back(s, roomSize, 0.3f);
        // The right channel's filters are 23 samples longer, so the two sides do not repeat in
        // step.
        combsR.emplace_back(s + spread, roomSize, 0.3f);
    }
    for (std::size_t s : allPassSizes) {
        passL.emplace_back(s);
        passR.emplace_back(s + spread);
    }
    const LoopBuffer dry = buffer;
    const std::size_t n = buffer.frames();
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            // Both channels feed the same mono input, scaled by 0.015 before the four comb outputs
            // are summed.
            const float in = (dry.left(i) + dry.right(i)) * 0.015f;
            float l = 0.0f, r = 0.0f;
            for (auto& c : combsL) l += c.process(in);
            for (auto& c : combsR) r += c.process(in);
            for (auto& a : passL) l = a.process(l);
            for (auto& a : passR) r = a.process(r);
            if (pass == 1) {
                buffer.left(i) = dry.left(i) + wet * l;
                buffer.right(i) = dry.right(i) + wet * r;
            }
        }
}

void removeDc(LoopBuffer& buffer, float cornerHz)
{
    // One-pole DC blocker y = x − x₁ + r·y₁ with r = 1 − 2π·fc/rate; 10 Hz at 44100 gives r ≈
    // 0.99858.
    const double r = 1.0 - 2.0 * 3.14159265358979 * cornerHz / Dsp::kRate;
    const LoopBuffer dry = buffer;
    double lastInL = 0.0, lastInR = 0.0, lastOutL = 0.0, lastOutR = 0.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            const double outL = dry.left(i) - lastInL + r * lastOutL;
            const double outR = dry.right(i) - lastInR + r * lastOutR;
            lastInL = dry.left(i);
            lastInR = dry.right(i);
            lastOutL = outL;
            lastOutR = outR;
            if (pass == 1) {
                buffer.left(i) = static_cast<float>(outL);
                buffer.right(i) = static_cast<float>(outR);
            }
        }
    }
}

void master(LoopBuffer& buffer, float peak)
{
    float most = 0.0f;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        buffer.left(i) = std::tanh(buffer.left(i));
        buffer.right(i) = std::tanh(buffer.right(i));
        most = std::max({most, std::fabs(buffer.left(i)), std::fabs(buffer.right(i))});
    }
    // A silent buffer stays as it is, which avoids a division by zero.
    if (most <= 0.0f) return;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        // Scales so the loudest sample equals peak; for example, most 0.5 and peak 0.89 give a
        // gain of 1.78.
        buffer.left(i) *= peak / most;
        buffer.right(i) *= peak / most;
    }
}

}
