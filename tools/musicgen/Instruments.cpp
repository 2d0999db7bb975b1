/*
 * Renders single notes and drum hits frame by frame, adding each sample into a LoopBuffer, which
 * wraps anything written past its end back to its start. Most voices accumulate an oscillator
 * phase per frame, shape it with a Dsp envelope, run it through a filter of their own and place it
 * in stereo through panned. Each call makes its filters, phases and noise sources anew, so notes
 * only ever stack by addition.
 */
#include "Instruments.h"

#include "Dsp.h"

#include <cmath>

namespace Instruments {

namespace {
using namespace Dsp;

// Truncates, so a length is rounded down to whole frames.
std::size_t framesOf(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Constant-power panning: pan -1 to 1 maps the angle from 0 to a quarter turn. The 1.414 factor
// gives each side a gain of about 1.0 at the centre, while a hard-left pan gives the left side
// 1.414 and the right none.
void panned(LoopBuffer& out, std::size_t frame, float v, float pan)
{
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    out.add(frame, v * std::cos(angle) * 1.414f, v * std::sin(angle) * 1.414f);
}
}

void pad(LoopBuffer& out, std::size_t start, double seconds, int note, float gain)
{
    // Three detuned saws spread across the stereo field under a slowly breathing filter.
    const double release = 1.4;
    // The note sounds on for its release after the held `seconds`, so the rendered length counts
    // both.
    const std::size_t length = framesOf(seconds + release);
    const double f = noteFrequency(note);
    const double detune[3] = {-0.006, 0.0, 0.0065};
    const float pans[3] = {-0.7f, 0.0f, 0.7f};
    // Each of the three voices runs the whole note with its own filter and a phase offset of 0.37
    // per voice, so the saws do not start in step.
    for (int v = 0; v < 3; ++v) {
        Svf filter;
        double phase = 0.37 * v;
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double fv = f * (1.0 + detune[v]);
            phase += fv / kRate;
            const float env = adsr(t, 0.5, 0.6, 0.75f, release, seconds);
            // The cutoff swings between 400 and 1400 Hz once every four seconds, shifted by v
            // radians per voice so the three breathe out of step.
            const float cutoff = 900.0f + 500.0f * static_cast<float>(std::sin(kTau * 0.25 * t + v));
            const float s = filter.process(saw(phase, fv / kRate), cutoff, 0.8f);
            panned(out, start + i, gain * env * s * 0.33f, pans[v]);
        }
    }
}

void bass(LoopBuffer& out, std::size_t start, double seconds, int note, float gain)
{
    const double release = 0.08;
    const std::size_t length = framesOf(seconds + release);
    const double f = noteFrequency(note);
    Svf filter;
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += f / kRate;
        const float env = adsr(t, 0.004, 0.15, 0.6f, release, seconds);
        // The cutoff starts at 1580 Hz and falls towards 180 Hz; after 0.1 s exp(-0.9) is about
        // 0.41, giving roughly 750 Hz.
        const float cutoff = 180.0f + 1400.0f * static_cast<float>(std::exp(-t * 9.0));
        const float raw = 0.6f * saw(phase, f / kRate) + 0.5f * static_cast<float>(std::sin(kTau * phase));
        const float s = filter.process(raw, cutoff, 1.2f);
        out.add(start + i, gain * env * s, gain * env * s);
    }
}

void pluck(LoopBuffer& out, std::size_t start, double seconds, int note, float gain, float pan)
{
    // `seconds` only sets the decay, capped at 0.35 s. A 0.3 s note gives min(0.35, 0.45) = 0.35
    // and 2.1 s of tail; a 0.1 s note gives 0.15 s and 0.9 s.
    const double decay = std::min(0.35, seconds * 1.5);
    const std::size_t length = framesOf(decay * 6.0);
    const double f = noteFrequency(note);
    Svf filter;
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += f / kRate;
        const float env = Dsp::pluck(t, 0.002, decay);
        const float cutoff = 800.0f + 3500.0f * static_cast<float>(std::exp(-t * 12.0));
        const float s = filter.process(square(phase, f / kRate, 0.3), cutoff, 1.0f);
        panned(out, start + i, gain * env * s, pan);
    }
}

void lead(LoopBuffer& out, std::size_t start, double seconds, int note, float gain)
{
    const double release = 0.25;
    const std::size_t length = framesOf(seconds + release);
    const double f = noteFrequency(note);
    Svf filter;
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato of 0.5 percent at 5.5 Hz, whose depth ramps in over the first third of a second.
        const double vibrato = 1.0 + 0.005 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 3.0);
        phase += f * vibrato / kRate;
        const float env = adsr(t, 0.015, 0.2, 0.7f, release, seconds);
        const float raw = 0.6f * triangle(phase) + 0.35f * saw(phase, f / kRate) + 0.3f * static_cast<float>(std::sin(kTau * phase * 2.0));
        const float s = filter.process(raw, 2600.0f, 0.8f);
        panned(out, start + i, gain * env * s, 0.1f);
    }
}

void bell(LoopBuffer& out, std::size_t start, int note, float gain, float pan)
{
    // Two-operator FM: a soft, glassy chime.
    const std::size_t length = framesOf(2.2);
    const double f = noteFrequency(note);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The modulation index fades from 1.8, so the chime starts bright and settles towards a
        // plain sine; the modulator runs at 3.5 times the note, an inharmonic ratio.
        const double index = 1.8 * std::exp(-t * 3.0);
        const float s = static_cast<float>(std::sin(kTau * f * t + index * std::sin(kTau * f * 3.5 * t)));
        panned(out, start + i, gain * Dsp::pluck(t, 0.003, 0.6) * s, pan);
    }
}

void kick(LoopBuffer& out, std::size_t start, float gain)
{
    const std::size_t length = framesOf(0.45);
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch glides from 155 Hz down to 45 Hz; summing into phase keeps the wave continuous
        // while it falls.
        phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / kRate;
        const float s = static_cast<float>(std::sin(kTau * phase)) * Dsp::pluck(t, 0.001, 0.16);
        out.add(start + i, gain * s, gain * s);
    }
}

void snare(LoopBuffer& out, std::size_t start, float gain, std::uint64_t seed)
{
    const std::size_t length = framesOf(0.35);
    NoiseSource noise(seed);
    Svf filter;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Only the filter's band output is read below, yet the filter must run every frame to
        // advance its state.
        filter.process(noise.next(), 3500.0f, 0.7f);
        const float body = static_cast<float>(std::sin(kTau * 185.0 * t)) * Dsp::pluck(t, 0.001, 0.05);
        const float s = 0.8f * filter.band * Dsp::pluck(t, 0.001, 0.09) + 0.6f * body;
        out.add(start + i, gain * s, gain * s);
    }
}

void hat(LoopBuffer& out, std::size_t start, float gain, bool open, std::uint64_t seed)
{
    // Open hats decay in 0.12 s against 0.025 s for closed; with six decays rendered that makes
    // 0.72 s or 0.15 s.
    const double decay = open ? 0.12 : 0.025;
    const std::size_t length = framesOf(decay * 6.0);
    NoiseSource noise(seed);
    Svf filter;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        filter.process(noise.next(), 7000.0f, 0.7f);
        const float s = filter.high * Dsp::pluck(t, 0.0005, decay);
        panned(out, start + i, gain * s, 0.25f);
    }
}

}
