// Effects — what the recipes pass their mixes through: a gentle low-pass, an echo and a small
// room reverb. Each works in place; the echo and the reverb lengthen the signal by their tail.
#pragma once

#include "tools/soundgen/lib/Signal.h"

namespace soundgen {

class Effects {
public:
    /// One-pole low-pass at `cutoff` Hz: takes the edge off bright partials.
    static void LowPass(Signal& signal, double cutoff);
    /// One-pole high-pass at `cutoff` Hz: removes rumble and any offset.
    static void HighPass(Signal& signal, double cutoff);
    /// Repeats the signal every `delay` seconds, each repeat `feedback` (0..0.9) as loud,
    /// mixed in at `mix`; the signal grows until the repeats fall below −60 dB.
    static void Echo(Signal& signal, double delay, double feedback, float mix);
    /// A small room (four combs, two all-passes) that dies away over about `decay` seconds,
    /// mixed in at `mix`; the signal grows by `decay`.
    static void Reverb(Signal& signal, double decay, float mix);
};

}  // namespace soundgen
