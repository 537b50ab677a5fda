/*
 * Builds each sound by rendering notes with Instrument, mixing them at start times in seconds,
 * shaping the mix with Effects and normalising it. Normalising comes last in each recipe because
 * filters, tails and overlapping notes all change the peak; the mix gains therefore set only the
 * balance between voices. All() pairs the recipes with their files and renders nothing itself: the
 * caller runs each one through its function pointer.
 */
#include "tools/soundgen/lib/GameSounds.h"

#include <array>

#include "tools/soundgen/lib/Effects.h"
#include "tools/soundgen/lib/Instrument.h"
#include "tools/soundgen/lib/Note.h"

namespace soundgen {
namespace {

double F(const char* note) {
    return Note::Frequency(note);
}

}  // namespace

Signal GameSounds::ButtonClick() {
    Signal out(0.08);
    out.Mix(Instrument::Bell(1760.0, 0.08, 0.012), 0.0, 0.8f);
    out.Mix(Instrument::Bell(880.0, 0.08, 0.02), 0.0, 0.5f);
    Signal tick = Instrument::Noise(0.01, 0.002, 17);
    // Filtered before it is mixed in, so only the noise loses its edge and the bells keep theirs.
    Effects::LowPass(tick, 4000.0);
    out.Mix(tick, 0.0, 0.6f);
    Effects::HighPass(out, 120.0);
    // The fade follows the high-pass, whose memory can leave the last samples away from zero.
    out.FadeOut(0.01);
    out.Normalize(0.6f);
    return out;
}

Signal GameSounds::Money() {
    Signal out(0.45);
    out.Mix(Instrument::Bell(F("B5"), 0.12, 0.05), 0.0, 0.8f);
    // Starts 0.06 s in and lasts 0.39 s, so it ends exactly at 0.45 s; the reverb then adds its
    // 0.3 s tail.
    out.Mix(Instrument::Bell(F("E6"), 0.39, 0.11), 0.06, 1.0f);
    out.Mix(Instrument::Bell(F("E7"), 0.3, 0.05), 0.06, 0.2f);  // the glint
    Effects::LowPass(out, 7000.0);
    Effects::Reverb(out, 0.3, 0.12f);
    out.Normalize(0.7f);
    return out;
}

Signal GameSounds::OpenStation() {
    Signal out(1.0);
    const std::array<const char*, 4> notes = {"C5", "E5", "G5", "C6"};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double at = 0.08 * static_cast<double>(i);
        // Later notes are shorter by their own delay, so all four stop together at 1.1 s. They
        // also get louder, from 0.7 for the first to 1.0 for the last.
        out.Mix(Instrument::Bell(F(notes[i]), 1.1 - at, 0.35), at,
                0.7f + 0.1f * static_cast<float>(i));
    }
    out.Mix(Instrument::Pad(F("C4"), 1.0, 0.05, 0.6), 0.0, 0.25f);
    Effects::LowPass(out, 6000.0);
    Effects::Reverb(out, 0.5, 0.2f);
    out.Normalize(0.7f);
    return out;
}

Signal GameSounds::Win() {
    struct Step {
        const char* note;
        double at;
        double length;
    };
    // Start times and lengths are in seconds. The short notes leave a gap before the next one, as
    // 0.0 + 0.13 does before 0.15, and the last ends at 1.08, just ahead of the chord at 1.1.
    const std::array<Step, 6> melody = {{{"G4", 0.0, 0.13},
                                         {"C5", 0.15, 0.13},
                                         {"E5", 0.30, 0.13},
                                         {"G5", 0.45, 0.32},
                                         {"E5", 0.80, 0.13},
                                         {"G5", 0.95, 0.13}}};
    Signal out(2.4);
    for (const Step& s : melody) {
        out.Mix(Instrument::Brass(F(s.note), s.length, 0.02, 0.05), s.at, 0.6f);
    }
    for (const char* n : {"C4", "G4", "C5", "E5", "C6"}) {
        // 1.1 + 1.3 fills the 2.4 s signal exactly; the 0.6 s reverb tail brings the sound to 3 s.
        out.Mix(Instrument::Brass(F(n), 1.3, 0.04, 0.5), 1.1, 0.35f);
    }
    out.Mix(Instrument::Bell(F("C7"), 0.9, 0.25), 1.1, 0.15f);  // a sparkle on the last chord
    Effects::LowPass(out, 5000.0);
    Effects::Reverb(out, 0.6, 0.18f);
    out.Normalize(0.7f);
    return out;
}

Signal GameSounds::Ambient() {
    // Eight bars of 4 s: each chord twice, pad + bass + a bell arpeggio in eighths of a bar.
    struct Chord {
        std::array<const char*, 4> pad;
        const char* bass;
        std::array<const char*, 4> arpeggio;
    };
    const std::array<Chord, 4> chords = {{
        {{"C4", "E4", "G4", "B4"}, "C3", {"E5", "G5", "B5", "C6"}},  // C major 7
        {{"A3", "C4", "E4", "G4"}, "A2", {"C5", "E5", "G5", "A5"}},  // A minor 7
        {{"F3", "A3", "C4", "E4"}, "F2", {"A4", "C5", "E5", "F5"}},  // F major 7
        {{"G3", "B3", "D4", "A4"}, "G2", {"B4", "D5", "G5", "A5"}},  // G add 9
    }};
    // Which of the eight eighth-steps of a bar sound, and on which arpeggio note: sparse, so the
    // loop breathes; the second pass of each chord answers the first a little differently.
    constexpr std::array<int, 8> kFirstPass = {0, -1, 1, 2, -1, 3, 2, -1};
    // In both patterns -1 is a rest and 0 to 3 index the chord's arpeggio, so a new value must
    // stay below 4.
    constexpr std::array<int, 8> kSecondPass = {1, -1, 2, -1, 3, 2, -1, 1};
    constexpr double kBar = kAmbientSeconds / 8.0;
    constexpr double kStep = kBar / 8.0;

    // The extra 6 s hold notes that ring past the loop point: the last pad starts at 24 s and ends
    // at 33.5 s.
    Signal pads(kAmbientSeconds + 6.0);
    Signal bass(kAmbientSeconds + 6.0);
    Signal bells(kAmbientSeconds + 6.0);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar / 2)];
        const double at = kBar * bar;
        const bool first = bar % 2 == 0;
        if (first) {  // one pad per chord, held over both of its bars and released into the next
            for (const char* n : chord.pad) {
                // Each pad lasts 9.5 s and starts its release at 7.5 s, while the next chord
                // enters at 8 s and rises for 1.5 s, so the two cross over without a gap.
                pads.Mix(Instrument::Pad(F(n), 2.0 * kBar + 1.5, 1.5, 2.0), at, 0.25f);
            }
        }
        bass.Mix(Instrument::Pluck(F(chord.bass), kBar + 0.5, 1.2), at, 0.5f);
        const auto& pattern = first ? kFirstPass : kSecondPass;
        for (std::size_t step = 0; step < pattern.size(); ++step) {
            if (pattern[step] >= 0) {
                // For example, bar 2 is the first pass of A minor 7 and starts at 8 s; its step 3
                // selects note 2, G5, at 9.5 s.
                const char* n = chord.arpeggio[static_cast<std::size_t>(pattern[step])];
                bells.Mix(Instrument::Bell(F(n), 1.6, 0.45), at + kStep * static_cast<double>(step),
                          step == 0 ? 0.3f : 0.22f);
            }
        }
    }
    Effects::LowPass(pads, 2500.0);
    Effects::LowPass(bells, 5000.0);
    // Three steps of 0.5 s make a delay of 1.5 s, so the repeats fall on the eighth-step grid.
    Effects::Echo(bells, kStep * 3.0, 0.35, 0.35f);  // a dotted echo under the bells

    Signal out(kAmbientSeconds + 6.0);
    out.Mix(pads, 0.0, 1.0f);
    out.Mix(bass, 0.0, 0.8f);
    out.Mix(bells, 0.0, 0.7f);
    Effects::Reverb(out, 2.5, 0.25f);
    Effects::HighPass(out, 40.0);
    // Folding has to follow the echo, reverb and high-pass: their tails are what must wrap to the
    // start, and a filter run afterwards would start from rest at the seam.
    out.FoldIntoLoop(kAmbientSeconds);
    out.Normalize(0.5f);
    return out;
}

std::vector<GameSounds::Entry> GameSounds::All() {
    return {
        {"sounds/ambient.ogg", &GameSounds::Ambient, true, 0.1f},
        {"sounds/button_click.wav", &GameSounds::ButtonClick, false, 0.0f},
        {"sounds/win.ogg", &GameSounds::Win, true, 0.4f},
        {"sounds/money.ogg", &GameSounds::Money, true, 0.4f},
        {"sounds/open_station.ogg", &GameSounds::OpenStation, true, 0.4f},
    };
}

}  // namespace soundgen
