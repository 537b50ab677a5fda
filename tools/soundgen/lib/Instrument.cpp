/*
 * Renders single notes sample by sample, computing time from the sample index and the signal's
 * rate. Bell and Pluck only supply tables of partials to one shared routine, while Pad, Brass and
 * Noise run loops of their own; all of them shape the result with the same half-cosine rise and
 * fall. Nothing is kept between calls, so equal arguments give equal notes.
 */
#include "tools/soundgen/lib/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Rises from 0 to 1 over `attack` seconds along a half cosine.
double SmoothRise(double t, double attack) {
    // Also keeps a zero attack from reaching the division below.
    if (attack <= 0.0 || t >= attack) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
}

/// 1 until `release` seconds before `length`, then down to 0 along a half cosine.
double SmoothFall(double t, double length, double release) {
    const double left = length - t;
    if (release <= 0.0 || left >= release) {
        return 1.0;
    }
    // Past the end the cosine would climb again, so the result is held at 0. Halfway through the
    // release it is 0.5.
    return left <= 0.0 ? 0.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
}

struct Partial {
    double ratio;      ///< of the fundamental
    double amplitude;  ///< relative
    double decay;      ///< time constant as a fraction of the note's decay
};

Signal Partials(double frequency, double seconds, double decay, double attack,
                std::initializer_list<Partial> partials) {
    Signal out(seconds);
    const int rate = out.SampleRate();
    // Kept a little under the true limit of half the rate; partials at or above it are left out,
    // since they would fold back as false lower tones.
    const double nyquist = 0.45 * rate;
    double total = 0.0;
    for (const Partial& p : partials) {
        // Dividing by the sum of amplitudes keeps the note within ±1. Skipped partials still
        // count, so leaving one out never makes the others louder.
        total += p.amplitude;
    }
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (const Partial& p : partials) {
            const double f = frequency * p.ratio;
            if (f < nyquist) {
                // `decay` must be above zero, or the first sample becomes 0 / 0. For a bell with a
                // decay of 0.35 s, the partial at 5.4 has a time constant of 0.07 s.
                v += p.amplitude * std::exp(-t / (decay * p.decay)) * std::sin(kTwoPi * f * t);
            }
        }
        // The last 10 ms fade out, so a note cut short still ends in silence.
        const double env = SmoothRise(t, attack) * SmoothFall(t, seconds, 0.01);
        out[i] = static_cast<float>(env * v / total);
    }
    return out;
}

}  // namespace

Signal Instrument::Bell(double frequency, double seconds, double decay) {
    // The ratios 2.76 and 5.4 are not whole multiples of the fundamental, which gives the metallic
    // colour; Pluck uses whole ratios and sounds like a string.
    return Partials(frequency, seconds, decay, 0.002,
                    {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {2.76, 0.25, 0.35}, {5.4, 0.12, 0.2}});
}

Signal Instrument::Pluck(double frequency, double seconds, double decay) {
    return Partials(frequency, seconds, decay, 0.006,
                    {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.55}, {3.0, 0.1, 0.35}});
}

Signal Instrument::Pad(double frequency, double seconds, double attack, double release) {
    Signal out(seconds);
    const int rate = out.SampleRate();
    // The two voices sit 8 cents apart and beat slowly against each other, about 1.2 times a
    // second at C4.
    const double detune = std::pow(2.0, 4.0 / 1200.0);  // 4 cents either way
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Moves between 0.8 and 1.0 once every 4 s, starting afresh with each note.
        const double swell = 0.9 + 0.1 * std::sin(kTwoPi * 0.25 * t);
        const double v = std::sin(kTwoPi * frequency * detune * t) +
                         std::sin(kTwoPi * frequency / detune * t + 1.3) +
                         0.2 * std::sin(kTwoPi * 2.0 * frequency * t + 0.4);
        const double env = SmoothRise(t, attack) * SmoothFall(t, seconds, release);
        // 2.2 is the sum of the three amplitudes, 1 + 1 + 0.2, so the peak cannot pass 1.
        out[i] = static_cast<float>(env * swell * v / 2.2);
    }
    return out;
}

Signal Instrument::Brass(double frequency, double seconds, double attack, double release) {
    Signal out(seconds);
    const int rate = out.SampleRate();
    const double nyquist = 0.45 * rate;
    double phase = 0.0;
    double total = 0.0;
    for (int k = 1; k <= 8; ++k) {
        total += 1.0 / std::pow(k, 1.4);
    }
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The sine starts from zero at 0.12 s, so the pitch does not jump when the vibrato sets
        // in.
        const double vibrato = t > 0.12 ? 0.004 * std::sin(kTwoPi * 5.5 * (t - 0.12)) : 0.0;
        // Phase is accumulated because the frequency varies; multiplying a varying frequency by
        // `t` would make the vibrato deeper as the note goes on.
        phase += kTwoPi * frequency * (1.0 + vibrato) / rate;
        // The upper harmonics open up during the attack, as a brass note brightens.
        const double bright = 0.4 + 0.6 * SmoothRise(t, attack * 1.5);
        double v = 0.0;
        for (int k = 1; k <= 8 && frequency * k < nyquist; ++k) {
            // The power k - 1 leaves the fundamental untouched and dims higher harmonics more: at
            // the start, with `bright` at 0.4, the third is scaled by 0.16.
            v += std::pow(bright, k - 1) / std::pow(k, 1.4) * std::sin(phase * k);
        }
        const double env = SmoothRise(t, attack) * SmoothFall(t, seconds, release);
        out[i] = static_cast<float>(env * v / total);
    }
    return out;
}

Signal Instrument::Noise(double seconds, double decay, std::uint32_t seed) {
    Signal out(seconds);
    const int rate = out.SampleRate();
    // Xorshift never leaves a state of zero, so a zero seed is replaced by a non-zero constant.
    std::uint32_t state = seed != 0 ? seed : 0x9e3779b9u;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        state ^= state << 13;  // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to between -1 and 1 by dividing by 2^31 and shifting down.
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double t = static_cast<double>(i) / rate;
        const double env =
            SmoothRise(t, 0.0005) * std::exp(-t / decay) * SmoothFall(t, seconds, 0.002);
        out[i] = static_cast<float>(white * env);
    }
    return out;
}

}  // namespace soundgen
