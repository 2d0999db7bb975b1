/*
 * Oscillators, envelopes, filters, a noise source and buffer helpers that the generators combine
 * sample by sample at kRate. Oscillators take a phase in cycles and wrap it themselves, so callers
 * may let it grow without bound. Filters and noise keep their state in their own structs, so each
 * voice needs its own instance and must call process once per sample, in order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace Dsp {

namespace {
// PolyBLEP correction: within dt after the wrap it rises from -1 to 0, within dt before it rises
// from 0 to 1, and elsewhere it is 0, so subtracting it rounds off a downward step of 2.
double blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}

float saw(double phase, double dt)
{
    phase -= std::floor(phase);
    // The naive ramp 2p - 1 jumps from +1 to -1 at the wrap. With dt = 0.01 and phase 0.995, the
    // ramp gives 0.99 and blep gives 0.25, so the output is 0.74.
    return static_cast<float>(2.0 * phase - 1.0 - blep(phase, dt));
}

float square(double phase, double dt, double width)
{
    phase -= std::floor(phase);
    // The rising edge sits at phase 0 and gets +blep. The falling edge at width is moved to phase
    // 0 by the shift and gets -blep. With width 0.25 and phase 0.25, shifted becomes 0.
    double v = phase < width ? 1.0 : -1.0;
    v += blep(phase, dt);
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= blep(shifted, dt);
    return static_cast<float>(v);
}

float triangle(double phase)
{
    phase -= std::floor(phase);
    // No band limiting here: the output is -1 at phase 0 and +1 at phase 0.5.
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

float adsr(double t, double attack, double decay, float sustain, double release, double hold)
{
    if (t < 0.0) return 0.0f;
    // Level as if the key were still down: a linear rise to 1 over attack, then a linear fall to
    // sustain over decay.
    auto held = [&](double x) {
        if (x < attack) return static_cast<float>(x / attack);
        if (x < attack + decay) return static_cast<float>(1.0 - (1.0 - sustain) * (x - attack) / decay);
        return sustain;
    };
    if (t < hold) return held(t);
    // Release starts from the level reached at hold, even mid-attack, and falls as (1 - r)². With
    // hold 1, release 0.5 and t 1.25, the output is that level times 0.25.
    const double r = (t - hold) / release;
    return r >= 1.0 ? 0.0f : held(hold) * static_cast<float>(1.0 - r) * static_cast<float>(1.0 - r);
}

float pluck(double t, double attack, double decay)
{
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Svf::process(float in, float cutoff, float q)
{
    // The cutoff is capped at a fifth of the rate (8820 Hz). Each of the two passes advances by
    // half of f, and damp = 1/q, so a higher q rings more.
    const float f = 2.0f * static_cast<float>(std::sin(3.141592653589793 * std::min<double>(cutoff, kRate * 0.2) / kRate));
    const float damp = 1.0f / q;
    // Two passes of the Chamberlin filter keep it stable up to a fifth of the rate.
    for (int i = 0; i < 2; ++i) {
        low += f * 0.5f * band;
        high = in - low - damp * band;
        band += f * 0.5f * high;
    }
    return low;
}

float OnePole::process(float in, float cutoff)
{
    // With cutoff 1000 Hz, a ≈ 0.133, so each sample closes about 13 % of the gap to the input.
    const float a = 1.0f - static_cast<float>(std::exp(-kTau * cutoff / kRate));
    state += a * (in - state);
    return state;
}

float NoiseSource::next()
{
    // Xorshift steps on 64 bits; a state of zero would stay zero forever.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<float>((state >> 11) * (1.0 / 4503599627370496.0)) - 1.0f;
}

// Twelve notes per octave: note 81 gives 880 Hz and note 57 gives 220 Hz.
double noteFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void normalise(std::vector<float>& samples, float peak)
{
    float most = 0.0f;
    for (float s : samples) most = std::max(most, std::fabs(s));
    // A silent buffer is left as it is rather than divided by zero.
    if (most <= 0.0f) return;
    for (float& s : samples) s *= peak / most;
}

void fadeEdges(std::vector<float>& samples, double fadeIn, double fadeOut)
{
    // Fade lengths are in samples, so 0.01 s gives 441. The fade-out ramp mirrors the fade-in from
    // the last sample, which becomes 0. On a buffer shorter than a fade, the loops stop at its
    // size and the ramps overlap.
    const std::size_t in = static_cast<std::size_t>(fadeIn * kRate), out = static_cast<std::size_t>(fadeOut * kRate);
    for (std::size_t i = 0; i < in && i < samples.size(); ++i) samples[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out && i < samples.size(); ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

}
