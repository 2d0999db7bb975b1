/*
 * Synthesises the sound effects as mono float buffers at Dsp::kRate, each built from a few layer
 * helpers: bell for decaying partials, buzz for filtered saw or square notes, noiseSweep for
 * filtered noise and loopedNoise for noise that repeats seamlessly. One-shots end with finish,
 * which fades both edges and normalises to a peak. The three loops normalise directly and use only
 * frequencies that complete whole cycles in their length, so their end meets their start. Each
 * noise layer has its own fixed seed, giving the same effect every run.
 */
#include "Sounds.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Sounds {

namespace {
using namespace Dsp;
using Buffer = std::vector<float>;

Buffer make(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// A finished one-shot: no clicks at the ends, a common peak level.
Buffer finish(Buffer b, float peak = 0.85f)
{
    fadeEdges(b, 0.002, 0.02);
    normalise(b, peak);
    return b;
}

// A bell-like tone: a few partials with their own decays.
void bell(Buffer& b, double start, double frequency, double decay, float level, double brightness = 1.0)
{
    // Pairs of partial ratio and level, the upper two scaled by brightness; each partial decays in
    // decay / ratio, so with decay 0.3 the 4.2 partial lasts about 0.07 s.
    const double partials[4][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.22 * brightness}, {4.2, 0.12 * brightness}};
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    // Like every layer helper it runs from its start frame to the buffer's end, so the buffer
    // length is what cuts the tail.
    for (std::size_t i = from; i < b.size(); ++i) {
        const double t = timeOf(i - from);
        float v = 0.0f;
        for (const auto& p : partials)
            v += static_cast<float>(p[1] * std::sin(kTau * frequency * p[0] * t)) * pluck(t, 0.003, decay / p[0]);
        b[i] += level * v;
    }
}

// A note of a filtered sawtooth with an envelope, for brassy and buzzing tones.
void buzz(Buffer& b, double start, double length, std::function<double(double)> frequency, float cutoff, float level,
          bool useSquare = false)
{
    Svf filter;
    double phase = 0.0;
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = from; i < b.size(); ++i) {
        const double t = timeOf(i - from);
        const double f = frequency(t);
        phase += f / kRate;
        const float raw = useSquare ? square(phase, f / kRate, 0.3) : saw(phase, f / kRate);
        const float env = adsr(t, 0.005, 0.08, 0.7f, 0.12, length);
        // The cutoff follows the envelope: at the 0.7 sustain it is 1.1 times `cutoff`, sinking to
        // 0.4 times once the note has faded.
        b[i] += level * env * filter.process(raw, cutoff * (0.4f + env), 0.9f);
    }
}

// Noise through a band of a state-variable filter whose centre follows `cutoff(t)`.
void noiseSweep(Buffer& b, double start, std::function<float(double)> cutoff, std::function<float(double)> env,
                float level, std::uint64_t seed, bool highPass = false)
{
    NoiseSource noise(seed);
    Svf filter;
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = from; i < b.size(); ++i) {
        const double t = timeOf(i - from);
        const float low = filter.process(noise.next(), cutoff(t), 0.8f);
        b[i] += level * env(t) * (highPass ? filter.high : low);
    }
}

// Filtered noise that repeats exactly after the buffer's length: the filter runs over
// the same noise twice and keeps the second pass, whose start continues its end.
Buffer loopedNoise(std::size_t length, std::uint64_t seed, float cutoff, float q)
{
    NoiseSource noise(seed);
    Buffer raw(length), out(length);
    for (float& s : raw) s = noise.next();
    Svf filter;
    // The first pass only warms the filter; the second overwrites out, starting from the state
    // left at the end of pass one, so out[0] follows out[length - 1] as if the buffer repeated.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < length; ++i) out[i] = filter.process(raw[i], cutoff, q);
    return out;
}
}

std::vector<float> rocketLaunch()
{
    Buffer b = make(0.7);
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(6000.0 * std::exp(-t * 4.0) + 300.0); },
               [](double t) { return pluck(t, 0.01, 0.22); }, 1.0f, 1);
    buzz(b, 0.0, 0.25, [](double t) { return 180.0 * std::exp(-t * 3.0) + 40.0; }, 900.0f, 0.5f);
    return finish(b);
}

std::vector<float> rocketLoop()
{
    // One second: rumbling noise and a steady 60 Hz buzz (whole cycles).
    const std::size_t n = kRate;
    // One second of frames: the 12 Hz tremble and the 60 and 120 Hz tones all finish whole cycles.
    Buffer b = loopedNoise(n, 2, 900.0f, 0.7f);
    Buffer hiss = loopedNoise(n, 3, 4000.0f, 0.6f);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        const float tremble = 0.8f + 0.2f * static_cast<float>(std::sin(kTau * 12.0 * t));
        // The saw is driven directly by time, 60 t plus a quarter cycle, so it lines up exactly at
        // the loop point.
        const float tone = 0.25f * saw(60.0 * t + 0.25, 60.0 / kRate) + 0.15f * static_cast<float>(std::sin(kTau * 120.0 * t));
        b[i] = tremble * (b[i] * 1.4f + 0.25f * hiss[i]) + tone;
    }
    // finish is not used here: fading the edges would leave a dip at the loop's join.
    normalise(b, 0.7f);
    return b;
}

std::vector<float> shieldLoop()
{
    // Two seconds of humming energy; every frequency completes whole cycles.
    const std::size_t n = 2 * kRate;
    Buffer b(n);
    const Buffer air = loopedNoise(n, 4, 2500.0f, 4.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        const double wobble = 0.5 + 0.5 * std::sin(kTau * 2.0 * t);
        // Over two seconds 220.5 Hz still makes 441 whole cycles, and the 2, 3 and 4 Hz
        // modulations make 4, 6 and 8.
        double v = 0.5 * std::sin(kTau * 110.0 * t) + 0.3 * std::sin(kTau * 220.5 * t) + 0.2 * std::sin(kTau * 330.0 * t);
        v += 0.12 * std::sin(kTau * 880.0 * t + 2.0 * std::sin(kTau * 3.0 * t)) * wobble;
        v *= 0.75 + 0.25 * std::sin(kTau * 4.0 * t);
        b[i] = static_cast<float>(v) + 0.15f * air[i];
    }
    normalise(b, 0.6f);
    return b;
}

std::vector<float> comboPickup()
{
    // A clean A5 chime: the caller raises its pitch step by step.
    Buffer b = make(0.28);
    bell(b, 0.0, 880.0, 0.12, 1.0f, 0.6);
    return finish(b);
}

std::vector<float> comboStart()
{
    Buffer b = make(0.75);
    const double notes[4] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) bell(b, 0.09 * k, noteFrequency(notes[k]), 0.25, 1.0f);
    return finish(b);
}

std::vector<float> comboComplete()
{
    Buffer b = make(1.4);
    const double arpeggio[4] = {67, 72, 76, 79};
    // The arpeggio sounds an octave above its listed notes; a four-note buzz chord with 0.4
    // percent vibrato at 5 Hz joins at 0.3 s.
    for (int k = 0; k < 4; ++k) bell(b, 0.07 * k, noteFrequency(arpeggio[k] + 12), 0.3, 0.6f);
    for (double n : {60.0, 64.0, 67.0, 72.0})
        buzz(b, 0.3, 0.7, [f = noteFrequency(n)](double t) { return f * (1.0 + 0.004 * std::sin(kTau * 5.0 * t)); },
             2500.0f, 0.25f);
    return finish(b);
}

std::vector<float> comboFail()
{
    Buffer b = make(0.8);
    // The first note falls from 320 to 270 Hz over its 0.25 s; the second starts at 220 Hz and
    // sinks.
    buzz(b, 0.0, 0.25, [](double t) { return 320.0 - 200.0 * t; }, 1400.0f, 0.6f, true);
    buzz(b, 0.28, 0.35, [](double t) { return 220.0 * std::exp(-t * 2.5); }, 1200.0f, 0.6f, true);
    return finish(b);
}

std::vector<float> engineShepard()
{
    // The Shepard building block: partials an octave apart (55 Hz * 2^k) under a bell
    // over log-frequency, so that playing it faster or slower seems to keep rising.
    // Two seconds hold whole cycles of every partial and of the rumble, so it loops.
    const std::size_t n = 2 * kRate;
    Buffer b(n);
    const Buffer rumble = loopedNoise(n, 5, 160.0f, 0.7f);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        double v = 0.0;
        for (int k = 0; k < 8; ++k) {
            const double f = 55.0 * std::pow(2.0, k);
            const double octave = std::log2(f / 330.0);
            // Gaussian weight over octaves around 330 Hz with a spread of 1.3: 55 Hz lies 2.58
            // octaves below and gets about 0.14, 7040 Hz lies 4.4 above and gets about 0.003.
            const double weight = std::exp(-octave * octave / (2.0 * 1.3 * 1.3));
            v += weight * (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2.0 * f * t + 0.5 * k));
        }
        // 15 Hz makes 30 whole cycles in the two seconds.
        const double pulse = 0.85 + 0.15 * std::sin(kTau * 15.0 * t);
        b[i] = static_cast<float>(v * pulse) + 1.5f * rumble[i];
    }
    normalise(b, 0.8f);
    return b;
}

std::vector<float> pickupColor()
{
    Buffer b = make(0.22);
    bell(b, 0.0, noteFrequency(88), 0.08, 1.0f, 0.5);
    bell(b, 0.055, noteFrequency(95), 0.1, 0.9f, 0.5);
    return finish(b, 0.75f);
}

std::vector<float> pickupBlack()
{
    // A woozy warble for the strange black item.
    Buffer b = make(0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // A 7 Hz wobble of 250 Hz that shrinks as t grows, riding on a rise of 400 Hz per second.
        const double f = 300.0 + 250.0 * std::sin(kTau * 7.0 * t) * (1.0 - t) + 400.0 * t;
        phase += f / kRate;
        // Self-modulation at 1.5 times the phase adds the sidebands; a 0.4 s gate plus 0.3 s
        // release fills the 0.7 s buffer.
        b[i] = static_cast<float>(std::sin(kTau * phase + 2.5 * std::sin(kTau * phase * 1.5))) * adsr(t, 0.01, 0.1, 0.7f, 0.3, 0.4);
    }
    return finish(b);
}

std::vector<float> pickupRocket()
{
    Buffer b = make(0.4);
    noiseSweep(b, 0.0, [](double) { return 3000.0f; }, [](double t) { return pluck(t, 0.001, 0.015); }, 1.2f, 6, true);
    buzz(b, 0.05, 0.18, [](double t) { return 200.0 + 900.0 * t; }, 2500.0f, 0.5f, true);
    return finish(b);
}

std::vector<float> pickupShield()
{
    Buffer b = make(0.6);
    for (int k = 0; k < 3; ++k)
        buzz(b, 0.0, 0.35, [k](double t) { return (400.0 + 500.0 * t) * (1.0 + 0.5 * k) * (1.0 + 0.01 * k); }, 3000.0f,
             0.3f);
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(2000.0 + 6000.0 * t); },
               [](double t) { return adsr(t, 0.05, 0.1, 0.6f, 0.2, 0.35); }, 0.3f, 7);
    return finish(b);
}

std::vector<float> pickupLife()
{
    Buffer b = make(0.7);
    const double notes[4] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) bell(b, 0.07 * k, noteFrequency(notes[k]), 0.2, 1.0f, 0.7);
    return finish(b);
}

std::vector<float> pickupCoin()
{
    Buffer b = make(0.4);
    buzz(b, 0.0, 0.06, [](double) { return noteFrequency(83); }, 6000.0f, 0.6f, true);
    // The second note starts just as the first one's 0.06 s gate ends.
    buzz(b, 0.06, 0.2, [](double) { return noteFrequency(88); }, 6000.0f, 0.6f, true);
    return finish(b, 0.7f);
}

std::vector<float> pickupRainbow()
{
    Buffer b = make(1.0);
    // Whole-tone steps with an extra semitone on every third: k = 0 to 3 gives notes 73, 74, 76
    // and 79.
    for (int k = 0; k < 12; ++k) bell(b, 0.045 * k, noteFrequency(72 + 2 * k + (k % 3 == 0 ? 1 : 0)), 0.25, 0.7f, 0.8);
    return finish(b);
}

std::vector<float> crash()
{
    Buffer b = make(0.9);
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(5000.0 * std::exp(-t * 6.0) + 200.0); },
               [](double t) { return pluck(t, 0.002, 0.18); }, 1.0f, 8);
    buzz(b, 0.0, 0.15, [](double t) { return 90.0 * std::exp(-t * 4.0) + 30.0; }, 500.0f, 0.8f);
    return finish(b, 0.9f);
}

std::vector<float> shieldHit()
{
    Buffer b = make(0.5);
    const double partials[5] = {523.0, 1187.0, 1690.0, 2401.0, 3170.0};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        double v = 0.0;
        // Inharmonic partials, each weaker by 1 / (1 + k) and shorter: the fifth decays in 0.25 /
        // 3, about 0.083 s.
        for (int k = 0; k < 5; ++k) v += std::sin(kTau * partials[k] * t) * pluck(t, 0.001, 0.25 / (1 + k * 0.5)) / (1 + k);
        b[i] = static_cast<float>(v);
    }
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(8000.0 - 6000.0 * t); },
               [](double t) { return pluck(t, 0.001, 0.04); }, 0.5f, 9, true);
    return finish(b);
}

std::vector<float> explosion()
{
    Buffer b = make(1.6);
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(2500.0 * std::exp(-t * 3.0) + 120.0); },
               [](double t) { return pluck(t, 0.005, 0.45); }, 1.0f, 10);
    buzz(b, 0.0, 0.3, [](double t) { return 70.0 * std::exp(-t * 2.0) + 25.0; }, 300.0f, 1.0f);
    // A third layer enters at 0.08 s at a fixed 700 Hz with a slower 50 ms attack.
    noiseSweep(b, 0.08, [](double) { return 700.0f; }, [](double t) { return pluck(t, 0.05, 0.5); }, 0.5f, 11);
    return finish(b, 0.9f);
}

std::vector<float> speedUp()
{
    Buffer b = make(0.7);
    // 400 times 20^(t / 0.6) reaches 8000 Hz at 0.6 s; the buzz below climbs two octaves, 150 to
    // 600 Hz, over the same time.
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(400.0 * std::pow(20.0, t / 0.6)); },
               [](double t) { return adsr(t, 0.2, 0.2, 0.8f, 0.2, 0.45); }, 1.0f, 12);
    buzz(b, 0.0, 0.5, [](double t) { return 150.0 * std::pow(4.0, t / 0.6); }, 2000.0f, 0.3f);
    return finish(b);
}

std::vector<float> speedDown()
{
    Buffer b = make(0.7);
    // Mirror of speedUp: noise from 8000 down to 400 Hz and the buzz from 600 down to 150 Hz over
    // 0.6 s, with a quicker 20 ms attack.
    noiseSweep(b, 0.0, [](double t) { return static_cast<float>(8000.0 * std::pow(0.05, t / 0.6)); },
               [](double t) { return adsr(t, 0.02, 0.2, 0.8f, 0.2, 0.45); }, 1.0f, 13);
    buzz(b, 0.0, 0.5, [](double t) { return 600.0 * std::pow(0.25, t / 0.6); }, 2000.0f, 0.3f);
    return finish(b);
}

std::vector<float> levelUp()
{
    Buffer b = make(1.3);
    const double notes[6] = {60, 64, 67, 72, 76, 79};
    // Six bells an octave above the listed notes, 80 ms apart; a held three-note chord enters at
    // 0.5 s.
    for (int k = 0; k < 6; ++k) bell(b, 0.08 * k, noteFrequency(notes[k] + 12), 0.35, 0.7f);
    for (double n : {72.0, 76.0, 79.0})
        buzz(b, 0.5, 0.55, [f = noteFrequency(n)](double) { return f; }, 3000.0f, 0.2f);
    return finish(b);
}

std::vector<float> wormhole()
{
    // A swirling, phasing whoosh that rises and falls.
    Buffer b = make(1.6);
    NoiseSource noise(14);
    Svf a, c;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The centre swings between 600 and 3100 Hz 1.5 times a second; the second filter tracks
        // 1.6 times higher, and with resonance 6 their summed bands give the phasing.
        const float sweep = static_cast<float>(600.0 + 2500.0 * (0.5 + 0.5 * std::sin(kTau * 1.5 * t)));
        const float n = noise.next();
        a.process(n, sweep, 6.0f);
        c.process(n, sweep * 1.6f, 6.0f);
        phase += (200.0 + 300.0 * std::sin(kTau * 0.6 * t)) / kRate;
        const float env = adsr(t, 0.25, 0.3, 0.7f, 0.5, 1.1);
        b[i] = env * (a.band + c.band + 0.2f * static_cast<float>(std::sin(kTau * phase)));
    }
    return finish(b);
}

}
