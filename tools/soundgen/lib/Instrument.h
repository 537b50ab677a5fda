// Instrument — the few voices the game's sounds are made of, each one note rendered into a
// Signal at full scale (peak about 1) for the recipes to mix and level.
//
// All are additive: sine partials under an envelope, so every note starts and ends at silence
// (no clicks) and the result is the same on every machine. Noise comes from a seeded generator.
#pragma once

#include <cstdint>

#include "tools/soundgen/lib/Signal.h"

namespace soundgen {

class Instrument {
public:
    /// A struck bell or chime: quick attack, partials that die away faster the higher they are.
    /// `decay` is the time constant of the fundamental, seconds.
    static Signal Bell(double frequency, double seconds, double decay);
    /// A soft plucked tone (the arpeggio): warm, with a short attack and an exponential decay.
    static Signal Pluck(double frequency, double seconds, double decay);
    /// A sustained pad voice: two slightly detuned sines and a little second harmonic under a
    /// raised-cosine attack and release, with a slow swell.
    static Signal Pad(double frequency, double seconds, double attack, double release);
    /// A mellow brass-like tone: harmonics falling off, a touch of vibrato once it sustains.
    static Signal Brass(double frequency, double seconds, double attack, double release);
    /// A short burst of seeded noise: a half-millisecond rise, then an exponential decay (time
    /// constant `decay`).
    static Signal Noise(double seconds, double decay, std::uint32_t seed);
};

}  // namespace soundgen
