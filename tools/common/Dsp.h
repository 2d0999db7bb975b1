#pragma once
#include <cstdint>
#include <vector>

// Small signal-processing kit shared by the sound and music generators. Samples are
// floats around [-1, 1]; time in seconds; the rate is fixed at 44.1 kHz.
namespace Dsp {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// Band-limited sawtooth and square (polyBLEP) at phase in [0, 1) with phase step dt.
float saw(double phase, double dt);
float square(double phase, double dt, double width = 0.5);
float triangle(double phase);

// Attack-decay-sustain-release envelope at time t of a note held for `hold` seconds.
float adsr(double t, double attack, double decay, float sustain, double release, double hold);
// Quick rise then exponential decay with the given time constant.
float pluck(double t, double attack, double decay);

// Two-pole state-variable filter; cutoff in Hz, resonance q >= 0.5.
struct Svf {
    float low = 0.0f, band = 0.0f;
    // Returns the low-pass output; band() and high() give the others of the last step.
    float process(float in, float cutoff, float q);
    float high = 0.0f;
};

// One-pole low-pass smoothing.
struct OnePole {
    float state = 0.0f;
    float process(float in, float cutoff);
};

// White noise from a deterministic generator.
struct NoiseSource {
    std::uint64_t state;
    explicit NoiseSource(std::uint64_t seed) : state(seed * 2654435761u + 1) {}
    float next();
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(double midi);

// Scales so that the largest magnitude is `peak`.
void normalise(std::vector<float>& samples, float peak);
// Short fades against clicks at both ends of a one-shot sound.
void fadeEdges(std::vector<float>& samples, double fadeIn, double fadeOut);

}
