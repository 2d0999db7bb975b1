/*
 * Composes a 48-bar loop at 120 beats per minute. Drums, bass, pads, arpeggio and lead are each
 * rendered bar by bar into their own buffer, using chordOf and the bar's section. Bars 0–7 are an
 * intro without bass or kick, bars 24–31 a breakdown with its own chords and held bass, and snares
 * enter at bar 16. Melodies are laid over fixed phrases afterwards. Echo goes on the arpeggio and
 * lead only; then all parts are mixed, reverberated, DC-filtered and mastered.
 */
#include "Chord.h"
#include "Dsp.h"
#include "Effects.h"
#include "Instruments.h"
#include "Random.h"
#include "Songs.h"

namespace Songs {

namespace {
constexpr int kBars = 48;
constexpr std::size_t kBeat = Dsp::kRate / 2;  // 120 beats per minute: exactly 22050 frames
constexpr std::size_t kSixteenth = kBeat / 4;
constexpr double kBeatSeconds = 0.5;

// Converts a bar and beat to a frame: at(1, 0.5) = 4.5 × 22050 = 99225. The whole loop, at(48, 0),
// is 4,233,600 frames.
std::size_t at(int bar, double beat) { return static_cast<std::size_t>((bar * 4 + beat) * kBeat); }

// Am F C G, and for the break F G Em Am.
const Chord kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}}, kC{48, {55, 60, 64}}, kG{43, {55, 59, 62}}, kEm{40, {55, 59, 64}};

const Chord& chordOf(int bar)
{
    static const Chord* verse[4] = {&kAm, &kF, &kC, &kG};
    static const Chord* breakdown[4] = {&kF, &kG, &kEm, &kAm};
    // Bars 24–31 use the break progression. 24 is divisible by 4, so the break starts on its first
    // chord.
    return bar >= 24 && bar < 32 ? *breakdown[bar % 4] : *verse[bar % 4];
}

// A four-bar melody over the verse chords, as (beat offset, length in beats, note).
struct Note {
    // beat counts from the phrase's first bar, so 16 beats span four bars.
    double beat, length;
    int note;
};
const std::vector<Note> kHook = {
    {0.0, 1.0, 76}, {1.0, 0.5, 74}, {1.5, 0.5, 72}, {2.0, 1.5, 71}, {3.5, 0.5, 72},   // Am
    {4.0, 1.5, 72}, {5.5, 0.5, 69}, {6.0, 2.0, 69},                                   // F
    {8.0, 1.0, 67}, {9.0, 0.5, 72}, {9.5, 0.5, 76}, {10.0, 1.5, 79}, {11.5, 0.5, 77}, // C
    {12.0, 1.0, 76}, {13.0, 1.0, 74}, {14.0, 2.0, 71},                                // G
};
const std::vector<Note> kAnswer = {
    {0.0, 1.0, 76}, {1.0, 0.5, 74}, {1.5, 0.5, 72}, {2.0, 1.5, 71}, {3.5, 0.5, 72},
    {4.0, 1.5, 72}, {5.5, 0.5, 74}, {6.0, 2.0, 77},
    {8.0, 1.0, 79}, {9.0, 0.5, 77}, {9.5, 0.5, 76}, {10.0, 1.5, 72}, {11.5, 0.5, 74},
    {12.0, 1.5, 74}, {13.5, 0.5, 71}, {14.0, 2.0, 69},
};
const std::vector<Note> kBreak = {
    {0.0, 2.0, 72}, {2.0, 2.0, 69}, {4.0, 2.0, 74}, {6.0, 2.0, 71},
    {8.0, 3.0, 71}, {11.0, 1.0, 72}, {12.0, 4.0, 69},
};

void melody(LoopBuffer& out, int firstBar, const std::vector<Note>& notes, float gain)
{
    // Lengths are converted to seconds and cut to 92%, so consecutive notes detach.
    for (const Note& n : notes) Instruments::lead(out, at(firstBar, n.beat), n.length * kBeatSeconds * 0.92, n.note, gain);
}
}

LoopBuffer game()
{
    const std::size_t frames = at(kBars, 0);
    LoopBuffer drums(frames), bassline(frames), pads(frames), arps(frames), leads(frames);
    // One Random with a fixed seed, drawn from in a set order by the hats and snares.
    Random random(2024);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chordOf(bar);
        const bool breakdown = bar >= 24 && bar < 32;
        const bool intro = bar < 8;
        const bool outroFill = bar == kBars - 1;

        for (int note : chord.notes) Instruments::pad(pads, at(bar, 0), 4 * kBeatSeconds * 0.95, note, 0.22f);

        // Sixteenth arpeggio up and down through the chord over two octaves.
        const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int s = 0; s < 16; ++s) {
            const int step = order[s % 8];
            // Steps 3 and 4 repeat the two lower chord notes an octave up, so Am (57, 60, 64)
            // plays 57 60 64 69 72 69 64 60. From bar 40 the whole figure rises an octave.
            const int note = chord.notes[step % 3] + 12 * (step / 3) + (bar >= 40 ? 12 : 0);
            const float accent = s % 4 == 0 ? 1.0f : 0.7f;
            // Every fourth sixteenth is accented, and the last argument alternates between −0.5
            // and 0.5 from step to step.
            Instruments::pluck(arps, at(bar, 0) + s * kSixteenth, 0.12, note, 0.16f * accent, s % 2 ? 0.5f : -0.5f);
        }

        if (!intro && !breakdown) {
            // Driving eighths with an octave jump on the off-beats.
            for (int e = 0; e < 8; ++e) {
                // Odd eighths play the bass note an octave up.
                const int note = chord.bass + (e % 2 ? 12 : 0);
                Instruments::bass(bassline, at(bar, e * 0.5), 0.22, note, 0.5f);
            }
            for (int b = 0; b < 4; ++b) Instruments::kick(drums, at(bar, b), 0.95f);
        } else if (breakdown) {
            // The breakdown holds one long bass note per bar.
            Instruments::bass(bassline, at(bar, 0), 3.5, chord.bass, 0.45f);
        }
        // Hats: closed on the eighths, open on the off-beat of each beat once the groove runs.
        for (int e = 0; e < 8; ++e) {
            const bool offBeat = e % 2 == 1;
            const float gain = (intro || breakdown ? 0.12f : 0.2f) * (offBeat ? 1.0f : 0.6f);
            // The open flag is set only on the eighth at e = 7, and only outside the intro and
            // breakdown. On-beat hats play at 60% of the off-beat gain.
            Instruments::hat(drums, at(bar, e * 0.5), gain, offBeat && !intro && !breakdown && e == 7, random.next());
        }
        if (bar >= 16 && !breakdown) {
            Instruments::snare(drums, at(bar, 1), 0.55f, random.next());
            Instruments::snare(drums, at(bar, 3), 0.55f, random.next());
        }
        // Fills on the last four sixteenths of bars 23, 39 and 47, with gains rising from 0.25 to
        // 0.49.
        if (outroFill || bar == 23 || bar == 39)
            for (int s = 12; s < 16; ++s) Instruments::snare(drums, at(bar, 0) + s * kSixteenth, 0.25f + 0.08f * (s - 12), random.next());
    }
    // The phrases at bars 16 and 32 take the hook, and those at 20 and 36 the answer; the break
    // melody covers bars 24–31.
    for (int phrase : {16, 20, 32, 36}) melody(leads, phrase, phrase % 8 == 0 ? kHook : kAnswer, 0.3f);
    melody(leads, 24, kBreak, 0.26f);
    melody(leads, 28, kBreak, 0.26f);

    // 0.375 s is three quarters of a 0.5 s beat. Echo is applied to these two parts before mixing,
    // so drums, bass and pads stay free of it.
    Effects::echo(arps, 0.375, 0.35f, 0.5f);
    Effects::echo(leads, 0.375, 0.3f, 0.35f);
    LoopBuffer mix(frames);
    mix.mix(drums, 1.0f);
    mix.mix(bassline, 0.9f);
    mix.mix(pads, 1.0f);
    mix.mix(arps, 1.0f);
    mix.mix(leads, 1.0f);
    Effects::reverb(mix, 0.82f, 0.5f);
    // DC is removed before master, so an offset does not count towards the peak that master scales
    // to.
    Effects::removeDc(mix, 10.0f);
    Effects::master(mix, 0.89f);
    return mix;
}

}
