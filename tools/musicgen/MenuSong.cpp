/*
 * Builds the 24-bar menu loop by rendering each instrument group into its own LoopBuffer, bar by
 * bar. It then echoes the arpeggio and bell buffers, sums all groups into one mix and runs reverb,
 * DC removal and mastering on it in that order. Pads and arpeggio play throughout, bass and bell
 * melody join at bar 8 and the shaker at bar 16. Random starts from a constant seed, so the
 * shaker's noise seeds and the whole loop come out the same every run.
 */
#include "Chord.h"
#include "Dsp.h"
#include "Effects.h"
#include "Instruments.h"
#include "Random.h"
#include "Songs.h"

namespace Songs {

namespace {
constexpr int kBars = 24;
constexpr std::size_t kBeat = Dsp::kRate * 2 / 3;  // 90 beats per minute: exactly 29400 frames
constexpr double kBeatSeconds = 2.0 / 3.0;

// Turns a bar and beat into a frame, truncated; at(24, 0) = 96 beats times 29400 = 2822400 frames,
// the whole loop.
std::size_t at(int bar, double beat) { return static_cast<std::size_t>((bar * 4 + beat) * kBeat); }

// Dmaj7 Bm7 Gmaj7 A6, two bars each.
const Chord kChords[4] = {{38, {54, 57, 61, 62}}, {47, {54, 57, 59, 62}}, {43, {54, 59, 62, 66}}, {45, {54, 57, 61, 64}}};

// Each chord lasts two bars, so the progression repeats every eight; bar 5 gives (5 / 2) % 4 = 2,
// the third chord.
const Chord& chordOf(int bar) { return kChords[(bar / 2) % 4]; }
}

LoopBuffer menu()
{
    const std::size_t frames = at(kBars, 0);
    LoopBuffer pads(frames), arps(frames), bells(frames), low(frames), shaker(frames);
    Random random(1990);
    // A bell melody over each eight-bar round; the last round answers the first.
    const int melody[2][8] = {{74, 73, 71, 69, 71, 74, 76, 73}, {78, 76, 74, 73, 71, 69, 71, 69}};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chordOf(bar);
        if (bar % 2 == 0)
            for (int note : chord.notes) Instruments::pad(pads, at(bar, 0), 8 * kBeatSeconds * 0.95, note, 0.2f);

        // Gentle eighth-note arpeggio across the chord.
        for (int e = 0; e < 8; ++e) {
            // Adding the bar to an even offset makes even bars use chord notes 0 and 2 and odd
            // bars notes 1 and 3, an octave up.
            const int note = chord.notes[(e * 2 + bar) % 4] + 12;
            Instruments::pluck(arps, at(bar, e * 0.5), 0.3, note, e % 2 ? 0.08f : 0.11f, e % 2 ? 0.6f : -0.6f);
        }
        if (bar >= 8) {
            Instruments::bass(low, at(bar, 0), 2.8 * kBeatSeconds, chord.bass, 0.4f);
            Instruments::bass(low, at(bar, 3), 0.8 * kBeatSeconds, chord.bass + 7, 0.3f);
            const int round = bar >= 16 ? 1 : 0;
            const int step = bar % 8;
            Instruments::bell(bells, at(bar, 0), melody[round][step], 0.22f, 0.2f);
            if (step % 2 == 1) Instruments::bell(bells, at(bar, 2.5), melody[round][step] - 3, 0.14f, -0.2f);
        }
        if (bar >= 16)
            for (int e = 0; e < 8; ++e) Instruments::hat(shaker, at(bar, e * 0.5 + (e % 2 ? 0.08 : 0.0)), e % 2 ? 0.06f : 0.035f, false, random.next());
    }

    Effects::echo(arps, kBeatSeconds * 0.75, 0.4f, 0.5f);
    Effects::echo(bells, kBeatSeconds * 1.5, 0.35f, 0.45f);
    LoopBuffer mix(frames);
    mix.mix(pads, 1.0f);
    mix.mix(arps, 1.0f);
    mix.mix(bells, 1.0f);
    mix.mix(low, 0.9f);
    mix.mix(shaker, 1.0f);
    Effects::reverb(mix, 0.86f, 0.7f);
    Effects::removeDc(mix, 10.0f);
    Effects::master(mix, 0.85f);
    return mix;
}

}
