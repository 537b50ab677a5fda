/*
 * Filters, an echo and a reverb that rewrite a Signal in place at its own sample rate. The two
 * filters share one recursive coefficient and keep the length; the echo and the reverb build on a
 * copy of the dry sound. Filter state starts at zero on each call, so a sound must be filtered
 * whole, not in pieces.
 */
#include "tools/soundgen/lib/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {
namespace {

double OnePoleCoefficient(double cutoff, int rate) {
    return std::exp(-2.0 * std::numbers::pi * cutoff / rate);
}

}  // namespace

void Effects::LowPass(Signal& signal, double cutoff) {
    const double a = OnePoleCoefficient(cutoff, signal.SampleRate());
    double y = 0.0;
    for (float& s : signal.Samples()) {
        y = (1.0 - a) * s + a * y;
        s = static_cast<float>(y);
    }
}

void Effects::HighPass(Signal& signal, double cutoff) {
    const double a = OnePoleCoefficient(cutoff, signal.SampleRate());
    double low = 0.0;
    for (float& s : signal.Samples()) {
        // Tracks the low-pass of the input and subtracts it, so a constant offset dies out of the
        // result as `low` catches up with it.
        low = (1.0 - a) * s + a * low;
        s = static_cast<float>(s - low);
    }
}

void Effects::Echo(Signal& signal, double delay, double feedback, float mix) {
    feedback = std::clamp(feedback, 0.0, 0.9);
    // Solves feedback^n = 0.001 for n: 0.35 gives 6.58, rounded up to 7 repeats. Zero is split off
    // because its logarithm is not finite.
    const int repeats =
        feedback > 0.0 ? static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback))) : 1;
    // Repeats come from this copy; reading `signal` itself would echo the echoes already mixed in.
    const Signal dry = signal;
    double gain = 1.0;
    for (int r = 1; r <= repeats; ++r) {
        gain *= r == 1 ? 1.0 : feedback;
        signal.Mix(dry, delay * r, static_cast<float>(gain) * mix);
    }
}

void Effects::Reverb(Signal& signal, double decay, float mix) {
    const int rate = signal.SampleRate();
    const std::size_t n = signal.Size() + static_cast<std::size_t>(decay * rate);
    std::vector<double> input(n, 0.0);
    std::copy(signal.Samples().begin(), signal.Samples().end(), input.begin());
    std::vector<double> wet(n, 0.0);

    // Parallel combs with mutually prime delays; the feedback gives a −60 dB decay in `decay` s.
    for (double ms : {29.7, 37.1, 41.1, 43.7}) {
        const auto d = static_cast<std::size_t>(ms * 0.001 * rate);
        // Each trip round the loop takes `ms` milliseconds, so after decay / delay trips the gain
        // is 10^-3. With a decay of 0.5 s the 29.7 ms comb gets about 0.66.
        const double g = std::pow(10.0, -3.0 * (ms * 0.001) / decay);
        std::vector<double> line(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            line[i] = input[i] + (i >= d ? g * line[i - d] : 0.0);
            wet[i] += line[i] * 0.25;
        }
    }
    // Two all-passes in series smear the echoes of the combs into a wash.
    for (double ms : {5.0, 1.7}) {
        const auto d = static_cast<std::size_t>(ms * 0.001 * rate);
        const double g = 0.7;
        std::vector<double> out(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double delayedIn = i >= d ? wet[i - d] : 0.0;
            const double delayedOut = i >= d ? out[i - d] : 0.0;
            // Needs the unmodified earlier input as well as the earlier output, hence a separate
            // buffer that is swapped in afterwards.
            out[i] = -g * wet[i] + delayedIn + g * delayedOut;
        }
        wet.swap(out);
    }
    signal.Samples().resize(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        signal[i] = static_cast<float>(input[i] + mix * wet[i]);
    }
    // The very end fades, so a tail cut at −60 dB ends in silence.
    signal.FadeOut(std::min(0.05, decay / 4.0));
}

}  // namespace soundgen
