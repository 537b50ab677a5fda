/*
 * Stores a sound as a float buffer and edits it in place, turning times in seconds into sample
 * indexes through the rate. Mix may lengthen the buffer, while FoldIntoLoop sets its exact length.
 * Normalize and the decibel readings build on Peak and Rms, which scan the whole buffer on each
 * call.
 */
#include "tools/soundgen/lib/Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

double ToDb(double level) {
    // The logarithm of zero is negative infinity, so silence reads as -200 dB instead.
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

}  // namespace

Signal::Signal(double seconds, int sampleRate)
    : rate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

void Signal::Mix(const Signal& other, double atSeconds, float gain) {
    const auto start = static_cast<std::size_t>(std::max(0.0, atSeconds) * rate_ + 0.5);
    if (start + other.Size() > samples_.size()) {
        samples_.resize(start + other.Size(), 0.0f);
    }
    for (std::size_t i = 0; i < other.Size(); ++i) {
        samples_[start + i] += other.samples_[i] * gain;
    }
}

void Signal::Scale(float gain) {
    for (float& s : samples_) {
        s *= gain;
    }
}

void Signal::Normalize(float peak) {
    const float top = Peak();
    if (top > 0.0f) {
        Scale(peak / top);
    }
}

void Signal::FoldIntoLoop(double seconds) {
    const auto length = static_cast<std::size_t>(seconds * rate_ + 0.5);
    if (length == 0) {
        samples_.clear();
        return;
    }
    for (std::size_t i = length; i < samples_.size(); ++i) {
        // With a length of 4, samples 4 and 8 are added to sample 0, so a tail longer than the
        // loop wraps several times.
        samples_[i % length] += samples_[i];
    }
    // A signal shorter than the loop is padded with silence here.
    samples_.resize(length, 0.0f);
}

void Signal::FadeOut(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    const std::size_t from = samples_.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // For n = 4 the gains are 0.75, 0.5, 0.25 and 0, so the last sample is exactly silent.
        samples_[from + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
    }
}

float Signal::Peak() const {
    float top = 0.0f;
    for (float s : samples_) {
        top = std::max(top, std::fabs(s));
    }
    return top;
}

double Signal::Rms() const {
    if (samples_.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float s : samples_) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples_.size()));
}

double Signal::PeakDb() const {
    return ToDb(Peak());
}

double Signal::RmsDb() const {
    return ToDb(Rms());
}

}  // namespace soundgen
